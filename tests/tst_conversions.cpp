/*
 * Checks the conversions between text and numbers, both the values they give and the exact error
 * text when they refuse. Each table function fills rows that Qt Test hands one by one to the slot
 * of the same name without "_data", and a flag in the row picks between comparing the value and
 * expecting an EConvertError. The reader of fractions depends on the global FormatSettings, which
 * is put back before every row.
 */
#include "Conversions.h"
#include "Exceptions.h"
#include "FormatSettings.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

class TestConversions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each row, so a comma that strToFloat put in the global settings
    // does not reach the next test.
    void init() { FormatSettings = EnglishFormatSettings(); }

    void strToInt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << u"42"_s << true << 42;
        QTest::newRow("leading blanks") << u"  7"_s << true << 7;
        QTest::newRow("signs") << u"-15"_s << true << -15;
        QTest::newRow("plus") << u"+15"_s << true << 15;
        QTest::newRow("highest") << u"2147483647"_s << true << std::numeric_limits<int>::max();
        QTest::newRow("lowest") << u"-2147483648"_s << true << std::numeric_limits<int>::min();
        QTest::newRow("hex dollar") << u"$1F"_s << true << 31;
        QTest::newRow("hex 0x") << u"0x10"_s << true << 16;
        // Hex fills the 32 bits as they are, so eight F digits set all of them and read as -1,
        // although the decimal 4294967295 would be out of range.
        QTest::newRow("hex all bits") << u"$FFFFFFFF"_s << true << -1;
        QTest::newRow("too high") << u"2147483648"_s << false << 0;
        QTest::newRow("too low") << u"-2147483649"_s << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("blank") << u"  "_s << false << 0;
        // Blanks are skipped only in front of an integer; strToFloat accepts them on both sides.
        QTest::newRow("trailing blank") << u"5 "_s << false << 0;
        QTest::newRow("decimal") << u"1.5"_s << false << 0;
        QTest::newRow("letters") << u"abc"_s << false << 0;
        QTest::newRow("sign alone") << u"-"_s << false << 0;
        QTest::newRow("hex prefix alone") << u"$"_s << false << 0;
        QTest::newRow("hex digit in decimal") << u"1A"_s << false << 0;
        // A Unicode digit outside ASCII, which a test by QChar::isDigit would let through.
        QTest::newRow("arabic-indic digit") << u"\u0661"_s << false << 0;
    }
    void strToInt() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        if (valid) {
            QCOMPARE(StrToInt(text), value);
            return;
        }
        try {
            StrToInt(text);
            // Reached only when nothing was thrown; without it a text wrongly accepted would pass.
            QFAIL("no error");
        } catch (const EConvertError& error) {
            QCOMPARE(error.Message(), u"'%1' is not a valid integer value"_s.arg(text));
        }
    }

    void strToFloat_data() {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << QChar(u'.') << u"7"_s << true << 7.0;
        QTest::newRow("fraction") << QChar(u'.') << u"-3.75"_s << true << -3.75;
        QTest::newRow("blanks around") << QChar(u'.') << u" 5.5 "_s << true << 5.5;
        QTest::newRow("leading separator") << QChar(u'.') << u".5"_s << true << 0.5;
        QTest::newRow("exponent") << QChar(u'.') << u"1.5e2"_s << true << 150.0;
        QTest::newRow("comma locale") << QChar(u',') << u"5,5"_s << true << 5.5;
        QTest::newRow("full stop in comma locale") << QChar(u',') << u"5.5"_s << false << 0.0;
        QTest::newRow("comma in full-stop locale") << QChar(u'.') << u"5,5"_s << false << 0.0;
        QTest::newRow("empty") << QChar(u'.') << QString() << false << 0.0;
        QTest::newRow("separator alone") << QChar(u'.') << u"."_s << false << 0.0;
        QTest::newRow("bad exponent") << QChar(u'.') << u"1e"_s << false << 0.0;
        // The power is beyond the largest double, about 1.8e308, and must be refused rather than
        // read as infinity.
        QTest::newRow("overflow") << QChar(u'.') << u"1e999"_s << false << 0.0;
        QTest::newRow("words") << QChar(u'.') << u"nan"_s << false << 0.0;
    }
    void strToFloat() {
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        FormatSettings.DecimalSeparator = separator;
        if (valid) {
            QCOMPARE(StrToFloat(text), value);
            return;
        }
        try {
            StrToFloat(text);
            QFAIL("no error");
        } catch (const EConvertError& error) {
            QCOMPARE(error.Message(), u"'%1' is not a valid floating point value"_s.arg(text));
        }
    }

    void intToStr() {
        QCOMPARE(IntToStr(-12), u"-12"_s);
        // The magnitude 2147483648 does not fit an int, so writing it by negating first would
        // overflow.
        QCOMPARE(IntToStr(std::numeric_limits<int>::min()), u"-2147483648"_s);
    }
};

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
