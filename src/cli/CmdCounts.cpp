// plantora-query counts: the live counts of the criteria pages for the
// criteria given as normal and basic take them.
#include "cli/CliExport.h"
#include "cli/QuerySupport.h"

#include "core/index/CriteriaIndex.h"

#include <QJsonArray>
#include <QJsonObject>

// Takes the live counts once for the session's run, boxes and sizes. Text lines are written while
// walking the boxes, and the JSON document is written whole at the end.
int WriteCriteriaCounts(TQuerySession &s, tSearchKind kind)
{
    CliContext &ctx = s.Context();
    if (ctx.csv)
        return NoCsvForm(ctx, "counts");
    TCriteriaIndex &index = s.Index();
    const tLiveCounts counts = index.Counts(s.Run(), kind, s.Boxes(), s.Sizes());
    if (!counts.valid)
        return s.DataError(QStringLiteral("the criteria index cannot answer for VGDESCR as it is now"));
    const bool basic = kind == skBasic;
    if (!ctx.json)
        ctx.out << "Would list: " << counts.matches << "\n";
    QJsonArray list;
    for (const tBoxCounts &bc : counts.boxes) {
        const TCriteriaBox *box = s.Boxes().Box(bc.code);
        const QString code = QString::asprintf("%02X", bc.code);
        if (!ctx.json) {
            // In basic mode the text line names the box's twin, while the JSON entry always names
            // the box itself.
            ctx.out << code << "  " << (basic ? s.Boxes().Twin(bc.code)->Name() : box->Name());
            if (bc.withoutData > 0)
                ctx.out << "  (" << bc.withoutData << " without data)";
            ctx.out << "\n";
        }
        QJsonArray items;
        // Item 0 has no letter; item n gets the n-th capital letter, since 64 + n in ASCII makes 1
        // "A" and 4 "D".
        for (int n = 0; n < static_cast<int>(bc.items.size()); ++n) {
            const int count = bc.items[static_cast<std::size_t>(n)];
            const QString letter = n == 0 ? QString() : QString(QChar(char(64 + n)));
            const QString text = box->ItemText(n).trimmed();
            if (ctx.json) {
                QJsonObject item{{QStringLiteral("text"), text}, {QStringLiteral("count"), count}};
                if (n > 0)
                    item.insert(QStringLiteral("letter"), letter);
                items.append(item);
            } else {
                ctx.out << "    " << (n == 0 ? QStringLiteral(" ") : letter) << "  " << text << "  " << count << "\n";
            }
        }
        if (ctx.json)
            list.append(QJsonObject{{QStringLiteral("code"), code},
                                    {QStringLiteral("name"), box->Name()},
                                    {QStringLiteral("withoutData"), bc.withoutData},
                                    {QStringLiteral("items"), items}});
    }
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("counts"));
        doc.insert(QStringLiteral("kind"), basic ? QStringLiteral("basic") : QStringLiteral("normal"));
        doc.insert(QStringLiteral("matches"), counts.matches);
        doc.insert(QStringLiteral("boxes"), list);
        WriteJson(ctx, doc);
    }
    // This flush covers the text form; WriteJson has already flushed the JSON form.
    ctx.out.flush();
    return ExitOk;
}
