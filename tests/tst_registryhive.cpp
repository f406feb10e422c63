// The registry wrapper over a hive that answers every call with one status: the wrapper's
// texts and results must not depend on which hive (the .reg file, the Windows registry)
// stands behind it.

#include "Exceptions.h"
#include "Registry.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {

// Answers every call with status; reads that succeed find "stored" or 7.
class TFakeHive : public THive {
public:
    explicit TFakeHive(THiveStatus status) : status_(status) {}

    THiveStatus Open(HKEY, const QString&, bool) override { return status_; }
    bool KeyExists(HKEY, const QString&) override { return status_ == THiveStatus::Ok; }
    void Close() override {}

    THiveStatus ReadString(const QString&, QString& value) override {
        if (status_ == THiveStatus::Ok)
            value = QStringLiteral("stored");
        return status_;
    }
    THiveStatus ReadInteger(const QString&, int& value) override {
        if (status_ == THiveStatus::Ok)
            value = 7;
        return status_;
    }
    bool ValueExists(const QString&) override { return status_ == THiveStatus::Ok; }
    THiveStatus WriteString(const QString&, const QString&) override { return status_; }
    THiveStatus WriteInteger(const QString&, int) override { return status_; }
    THiveStatus DeleteValue(const QString&) override { return status_; }

private:
    THiveStatus status_;
};

using TCall = std::function<QString(TRegistry&)>;

const QString Name = QStringLiteral("Name1");
const QString GetFailed = QStringLiteral("Failed to get data for 'Name1'");
const QString WrongType = QStringLiteral("Invalid data type for 'Name1'");
const QString SetFailed = QStringLiteral("Failed to set data for 'Name1'");

QString yesNo(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

const TCall ReadString = [](TRegistry& reg) { return reg.ReadString(Name); };
const TCall ReadInteger = [](TRegistry& reg) { return QString::number(reg.ReadInteger(Name)); };
const TCall ReadBool = [](TRegistry& reg) { return yesNo(reg.ReadBool(Name)); };
const TCall WriteString = [](TRegistry& reg) {
    reg.WriteString(Name, QStringLiteral("new"));
    return QString();
};
const TCall WriteInteger = [](TRegistry& reg) {
    reg.WriteInteger(Name, 3);
    return QString();
};
const TCall WriteBool = [](TRegistry& reg) {
    reg.WriteBool(Name, true);
    return QString();
};
const TCall OpenKey = [](TRegistry& reg) { return yesNo(reg.OpenKey(Name, false)); };
const TCall DeleteValue = [](TRegistry& reg) { return yesNo(reg.DeleteValue(Name)); };

} // namespace

Q_DECLARE_METATYPE(TCall)

class TestRegistryHive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statusesBecomeResultsAndTexts_data();
    void statusesBecomeResultsAndTexts();
};

void TestRegistryHive::statusesBecomeResultsAndTexts_data() {
    QTest::addColumn<TCall>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("failure"); // the exception's text, "" for none

    const auto row = [](const char* name, const TCall& call, THiveStatus status,
                        const QString& result, const QString& failure) {
        QTest::newRow(name) << call << static_cast<int>(status) << result << failure;
    };
    row("string", ReadString, THiveStatus::Ok, QStringLiteral("stored"), QString());
    row("missing string reads empty", ReadString, THiveStatus::Missing, QString(), QString());
    row("string of another type", ReadString, THiveStatus::WrongType, QString(), WrongType);
    row("string read failed", ReadString, THiveStatus::Failed, QString(), GetFailed);

    row("integer", ReadInteger, THiveStatus::Ok, QStringLiteral("7"), QString());
    row("missing integer", ReadInteger, THiveStatus::Missing, QString(), GetFailed);
    row("integer of another type", ReadInteger, THiveStatus::WrongType, QString(), WrongType);
    row("integer read failed", ReadInteger, THiveStatus::Failed, QString(), GetFailed);
    row("boolean", ReadBool, THiveStatus::Ok, QStringLiteral("true"), QString());
    row("missing boolean", ReadBool, THiveStatus::Missing, QString(), GetFailed);
    row("boolean of another type", ReadBool, THiveStatus::WrongType, QString(), WrongType);

    row("string written", WriteString, THiveStatus::Ok, QString(), QString());
    row("string write failed", WriteString, THiveStatus::Failed, QString(), SetFailed);
    row("string write missing", WriteString, THiveStatus::Missing, QString(), SetFailed);
    row("integer written", WriteInteger, THiveStatus::Ok, QString(), QString());
    row("integer write failed", WriteInteger, THiveStatus::Failed, QString(), SetFailed);
    row("integer write of another type", WriteInteger, THiveStatus::WrongType, QString(),
        SetFailed);
    row("boolean write failed", WriteBool, THiveStatus::Failed, QString(), SetFailed);

    row("key opened", OpenKey, THiveStatus::Ok, QStringLiteral("true"), QString());
    row("missing key", OpenKey, THiveStatus::Missing, QStringLiteral("false"), QString());
    row("key open failed", OpenKey, THiveStatus::Failed, QStringLiteral("false"), QString());

    row("value deleted", DeleteValue, THiveStatus::Ok, QStringLiteral("true"), QString());
    row("no value to delete", DeleteValue, THiveStatus::Missing, QStringLiteral("false"),
        QString());
    row("delete failed", DeleteValue, THiveStatus::Failed, QStringLiteral("false"), QString());
}

void TestRegistryHive::statusesBecomeResultsAndTexts() {
    QFETCH(TCall, call);
    QFETCH(int, status);
    QFETCH(QString, result);
    QFETCH(QString, failure);

    TRegistry reg(std::make_unique<TFakeHive>(static_cast<THiveStatus>(status)));
    QString got;
    QString thrown;
    try {
        got = call(reg);
    } catch (const ERegistryException& e) {
        thrown = e.Message();
    }
    QCOMPARE(thrown, failure);
    QCOMPARE(got, result);
}

QTEST_GUILESS_MAIN(TestRegistryHive)
#include "tst_registryhive.moc"
