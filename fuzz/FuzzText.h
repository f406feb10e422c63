#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstring>

// Text from fuzzer bytes. An odd first byte takes the rest as raw UTF-16 code units, so that
// unpaired surrogates and any other unit reach the code; otherwise the rest is UTF-8.
inline QString FuzzText(QByteArrayView data) {
    if (data.isEmpty())
        return QString();
    const QByteArrayView rest = data.sliced(1);
    if ((data.front() & 1) == 0)
        return QString::fromUtf8(rest);
    QString text(rest.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), rest.data(), std::size_t(text.size()) * sizeof(char16_t));
    return text;
}

// The program's settings with the date written day first ("d/mm/yyyy") or month first.
#include "FormatSettings.h"

inline TFormatSettings FuzzSettings(bool monthFirst) {
    TFormatSettings settings = EnglishFormatSettings();
    if (monthFirst) {
        settings.ShortDateFormat = QStringLiteral("m/d/yyyy");
        settings.LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    }
    return settings;
}
