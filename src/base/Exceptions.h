#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Failures are exceptions carrying the text the user sees; the application object shows
// any that escape a handler in an error box and the program carries on.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message) : message_(message), utf8_(message.toUtf8()) {}
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that does not convert to a number or a date-time.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A registry read or write that failed.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// The notification area refused the icon.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
