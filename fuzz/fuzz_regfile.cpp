// The store file reader: any bytes. A file it accepts is written back in a form it reads to
// the same keys and values, and the same text read as UTF-16 (what Windows exports) reads
// the same as in UTF-8.
#include "RegFile.h"

#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const std::optional<TRegFile> file = TRegFile::FromBytes(bytes);
    if (!file)
        return 0;

    const QByteArray written = file->ToBytes();
    const std::optional<TRegFile> reread = TRegFile::FromBytes(written);
    if (!reread || *reread != *file || reread->ToBytes() != written)
        std::abort();

    if (bytes.startsWith("\xFF\xFE"))
        return 0;
    // An old export in the ANSI code page has no UTF-8 text to compare with.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
    if (utf8.hasError())
        return 0;
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const std::optional<TRegFile> fromUtf16 = TRegFile::FromBytes(utf16);
    if (!fromUtf16 || *fromUtf16 != *file)
        std::abort();
    return 0;
}
