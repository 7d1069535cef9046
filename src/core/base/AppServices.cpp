/*
 * Right-aligns the code in four columns before the text: code 7 gives "   7: " followed by the
 * text.
 */
#include "core/base/AppServices.h"

QString TAppServices::Numbered(int code, const QString &text)
{
    return QString::asprintf("%4d: ", code) + text;
}
