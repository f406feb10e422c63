#include "CopyChannel.h"

#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TTeamFormat)
Q_DECLARE_METATYPE(TLocalMessage)
Q_DECLARE_METATYPE(std::optional<TLocalMessage>)

namespace {

constexpr int WaitMs = 2000;

// What the running copy's handlers do in a row: left unset, or set to give this.
enum class THandler { Unset, Yes, No };

} // namespace

Q_DECLARE_METATYPE(THandler)

// What two copies say to each other: the import's framing, byte for byte, and the running
// copy's answers over a listening TSingleInstance, asked the way a later start asks.
class TestCopyChannel : public QObject {
    Q_OBJECT

    QTemporaryDir runtime; // private, as the sockets' folder must be
    QTemporaryDir storeFolder;

    QString StorePath() const { return storeFolder.filePath(u"Orbilo2.reg"_s); }

    // Runs ask in another thread while this one serves the listening copy's events.
    template <typename T> T AskedMeanwhile(const std::function<T()>& ask) {
        std::future<T> asked = std::async(std::launch::async, ask);
        while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return asked.get();
    }

private Q_SLOTS:
    void initTestCase() { qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8()); }

    // An import travels as "import <format>\n" and the file's bytes, read back whole; anything
    // else is not understood.
    void importRequests_data() {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("understood");
        QTest::addColumn<TTeamFormat>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("csv") << "import csv\nname,offset\nZoe,+00:00\n"_ba << true
                             << TTeamFormat::Csv << "name,offset\nZoe,+00:00\n"_ba;
        QTest::newRow("vcf") << "import vcf\nBEGIN:VCARD\r\n"_ba << true << TTeamFormat::VCard
                             << "BEGIN:VCARD\r\n"_ba;
        QTest::newRow("json") << "import json\n[]"_ba << true << TTeamFormat::Json << "[]"_ba;
        QTest::newRow("an empty file")
            << "import csv\n"_ba << true << TTeamFormat::Csv << QByteArray();
        QTest::newRow("unknown format")
            << "import xls\nname\n"_ba << false << TTeamFormat::Csv << QByteArray();
        QTest::newRow("no line break")
            << "import csv"_ba << false << TTeamFormat::Csv << QByteArray();
        QTest::newRow("another word") << "show\n"_ba << false << TTeamFormat::Csv << QByteArray();
    }
    void importRequests() {
        QFETCH(QByteArray, wire);
        QFETCH(bool, understood);
        QFETCH(TTeamFormat, format);
        QFETCH(QByteArray, bytes);
        const std::optional<TImportRequest> read = ReadImportRequest(wire);
        QCOMPARE(read.has_value(), understood);
        if (!understood)
            return;
        QCOMPARE(read->Format, format);
        QCOMPARE(read->Bytes, bytes);
        QCOMPARE(ImportRequest(format, bytes), wire);
    }

    // An answer is its status on a line of its own, then the text in UTF-8; a status the
    // command could not end with is not an answer.
    void importAnswers_data() {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("understood");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("done") << "0\n1 added, 0 updated, 0 skipped\n"_ba << true << 0
                              << u"1 added, 0 updated, 0 skipped\n"_s;
        QTest::newRow("not yet") << "75\nstill starting\n"_ba << true << ImportNotYetStatus
                                 << u"still starting\n"_s;
        QTest::newRow("highest status, text of many lines")
            << "255\nZo\xc3\xab\nrow 2: no name\n"_ba << true << 255 << u"Zoë\nrow 2: no name\n"_s;
        QTest::newRow("no text") << "1\n"_ba << true << 1 << QString();
        QTest::newRow("status above 255") << "256\ntoo high\n"_ba << false << 0 << QString();
        QTest::newRow("status below 0") << "-1\nnegative\n"_ba << false << 0 << QString();
        QTest::newRow("no status") << "\nno status\n"_ba << false << 0 << QString();
        QTest::newRow("status that is no number") << "ok\ndone\n"_ba << false << 0 << QString();
        QTest::newRow("no line break") << "0"_ba << false << 0 << QString();
    }
    void importAnswers() {
        QFETCH(QByteArray, wire);
        QFETCH(bool, understood);
        QFETCH(int, status);
        QFETCH(QString, text);
        const std::optional<TImportOutcome> read = ReadImportAnswer(wire);
        QCOMPARE(read.has_value(), understood);
        if (!understood)
            return;
        QCOMPARE(read->Status, status);
        QCOMPARE(read->Text, text);
        QCOMPARE(ImportAnswer({status, text}), wire);
    }

    // The running copy's words, as they go over the channel: "show" is always answered once
    // answers are registered, an "ask" only with a handler, and nothing at all without them.
    void runningCopyAnswers_data() {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<THandler>("onShow");
        QTest::addColumn<THandler>("onRequest");
        QTest::addColumn<TLocalMessage>("request");
        QTest::addColumn<std::optional<TLocalMessage>>("answer");
        const TLocalMessage show{"show"_ba, {}};
        const TLocalMessage ask{"ask 3"_ba, "abc"_ba};
        using TAnswer = std::optional<TLocalMessage>;
        QTest::newRow("show, shown")
            << true << THandler::Yes << THandler::Unset << show << TAnswer({"shown"_ba, {}});
        QTest::newRow("show, the window stays hidden")
            << true << THandler::No << THandler::Unset << show << TAnswer({"not shown"_ba, {}});
        QTest::newRow("show without a handler")
            << true << THandler::Unset << THandler::Unset << show << TAnswer({"not shown"_ba, {}});
        QTest::newRow("show, nothing registered")
            << false << THandler::Yes << THandler::Yes << show << TAnswer();
        QTest::newRow("ask answered") << true << THandler::Unset << THandler::Yes << ask
                                      << TAnswer({"answer 3"_ba, "ABC"_ba});
        QTest::newRow("ask without a handler")
            << true << THandler::Yes << THandler::Unset << ask << TAnswer();
        QTest::newRow("ask, nothing registered")
            << false << THandler::Yes << THandler::Yes << ask << TAnswer();
        QTest::newRow("a word nobody knows")
            << true << THandler::Yes << THandler::Yes << TLocalMessage{"hello"_ba, {}} << TAnswer();
    }
    void runningCopyAnswers() {
        QFETCH(bool, registered);
        QFETCH(THandler, onShow);
        QFETCH(THandler, onRequest);
        QFETCH(TLocalMessage, request);
        TSingleInstance first(StorePath());
        std::optional<TCopyAnswers> answers;
        if (registered) {
            answers.emplace(first);
            if (onShow != THandler::Unset)
                answers->OnShow = [onShow] { return onShow == THandler::Yes; };
            if (onRequest != THandler::Unset)
                answers->OnRequest = [](const QByteArray& asked) { return asked.toUpper(); };
        }
        QVERIFY(first.BecomeFirst());
        QVERIFY2(first.ListenProblem().isEmpty(), qPrintable(first.ListenProblem()));
        const TSingleInstance later(StorePath());
        const auto answer = AskedMeanwhile<std::optional<TLocalMessage>>(
            [&] { return later.Ask(request, MaxAnswerBytes, WaitMs); });
        QTEST(answer, "answer");
    }

    // A later start reads the running copy's answers; an answer past the limit is cut there,
    // and a request past it is never sent.
    void askingTheRunningCopy() {
        TSingleInstance first(StorePath());
        TCopyAnswers answers(first);
        bool shown = true;
        answers.OnShow = [&shown] { return shown; };
        qsizetype asked = -1;
        answers.OnRequest = [&asked](const QByteArray& request) {
            asked = request.size();
            return request.size() > 3 ? QByteArray(MaxAnswerBytes + 1, 'a') : request;
        };
        QVERIFY(first.BecomeFirst());
        TSingleInstance later(StorePath());

        QCOMPARE(AskedMeanwhile<std::optional<bool>>([&] { return AskToShow(later, WaitMs); }),
                 std::optional<bool>(true));
        shown = false;
        QCOMPARE(AskedMeanwhile<std::optional<bool>>([&] { return AskToShow(later, WaitMs); }),
                 std::optional<bool>(false));

        using TBytes = std::optional<QByteArray>;
        QCOMPARE(AskedMeanwhile<TBytes>([&] { return AskRunningCopy(later, "abc"_ba, WaitMs); }),
                 TBytes("abc"_ba));
        QCOMPARE(AskedMeanwhile<TBytes>([&] { return AskRunningCopy(later, "abcd"_ba, WaitMs); }),
                 TBytes(QByteArray(MaxAnswerBytes, 'a')));
        asked = -1;
        const QByteArray tooLarge(TSingleInstance::MaxRequestBytes + 1, 'x');
        QCOMPARE(AskedMeanwhile<TBytes>([&] { return AskRunningCopy(later, tooLarge, WaitMs); }),
                 TBytes());
        QCOMPARE(asked, qsizetype(-1));
    }

    // With no copy listening, the asker hears nothing, and says so once its wait is over.
    void nobodyAnswers() {
        TSingleInstance later(StorePath());
        QCOMPARE(AskToShow(later, 100), std::optional<bool>());
        QCOMPARE(AskRunningCopy(later, "abc"_ba, 100), std::optional<QByteArray>());
    }
};

QTEST_GUILESS_MAIN(TestCopyChannel)
#include "tst_copychannel.moc"
