// The preferences file and the style files are read from outside bytes: any
// input gives a store (or a refusal), and what the store writes reads back the same.
#include "core/shell/PrefsStore.h"
#include "core/shell/SkinStyles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TPrefsStore store(QStringLiteral("/nonexistent/fuzz.ini"));
    if (store.LoadFromText(bytes) == tPrefsResult::Ok) {
        for (const QString &section : store.Sections())
            for (const QString &name : store.ValueNames(section)) {
                (void)store.ReadInteger(section, name, 0);
                (void)store.ReadColour(section, name, 0);
            }
        const QByteArray written = store.SaveToText();
        TPrefsStore again(QStringLiteral("/nonexistent/fuzz.ini"));
        if (again.LoadFromText(written) != tPrefsResult::Ok || again.SaveToText() != written)
            std::abort();
    }
    tStyleFile style;
    (void)ParseStyleText(bytes, QStringLiteral("fuzz"), style);
    return 0;
}
