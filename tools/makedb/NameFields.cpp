// Plant names as the name table holds them: genus, species and up to two
// additional names, with the punctuation between them in fields of its own.
#include "MakeDb.h"

namespace makedb {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Repeats until no double blank is left, so any run of blanks collapses to one.
void reduceDoubleBlanks(QByteArray &s)
{
    while (s.contains("  "))
        s.replace("  ", " ");
}

QByteArray rtrim(QByteArray s)
{
    while (!s.isEmpty() && s.endsWith(' '))
        s.chop(1);
    return s;
}

// Turns backticks and double quotes into single quotes and collapses blanks. A field starting with
// a letter, such as x or ssp., is wrapped in blanks so it stays apart from the words around it: "x
// " becomes " x  ".
QByteArray cleanPunctuation(QByteArray s)
{
    s.replace('`', '\'');
    s.replace('"', '\'');
    reduceDoubleBlanks(s);
    if (!s.isEmpty() && isLetter(s.at(0)))
        s = " " + s + " ";
    return s;
}

// Replaces every occurrence of what, compared without regard to case.
void replaceNoCase(QByteArray &s, const QByteArray &what, const QByteArray &with)
{
    int from = 0;
    for (;;) {
        // Searching a lower-cased copy keeps positions aligned, and restarting after the
        // replacement means inserted text is never rescanned.
        const int at = s.toLower().indexOf(what.toLower(), from);
        if (at < 0)
            return;
        s.replace(at, what.size(), with);
        from = at + static_cast<int>(with.size());
    }
}

// Tidies an assembled name. Blanks inside brackets go, subsp and s.sp become ssp, and a lone quote
// joins the next word. The first dotted rank of each kind gets a blank after it, and a bare rank
// word gets its dot, so " var " becomes " var. ".
QByteArray normalise(QByteArray s)
{
    reduceDoubleBlanks(s);
    s = rtrim(s);
    replaceNoCase(s, "( ", "(");
    replaceNoCase(s, " )", ")");
    replaceNoCase(s, "subsp ", "ssp ");
    replaceNoCase(s, "s.sp", "ssp");
    replaceNoCase(s, " ' ", " '");
    static const char *const abbreviations[] = {"sp", "ssp", "var", "aff"};
    for (const char *a : abbreviations) {
        const QByteArray dotted = QByteArray(a) + ".";
        const int at = s.indexOf(dotted);
        if (at >= 0) {
            const int after = at + static_cast<int>(dotted.size());
            if (after >= s.size() || s.at(after) != ' ')
                s.insert(after, ' ');
        }
    }
    for (const char *a : abbreviations) {
        const QByteArray word = " " + QByteArray(a) + " ";
        int at;
        while ((at = s.indexOf(word)) >= 0)
            s.insert(at + static_cast<int>(word.size()) - 1, '.');
    }
    return s.trimmed();
}

// The opening words of an additional name and what closes it.
struct Part {
    QByteArray open, text, close;
};

bool takePart(QByteArray &rest, Part &part, QString &why)
{
    // A rank counts only when a blank follows it, and its name is exactly one word. Quoted or
    // bracketed parts run to the closing mark and may hold blanks: "(pink form)" gives open " (",
    // text "pink form" and close ")".
    static const char *const ranks[] = {"ssp.", "subsp.", "var.", "f.", "x"};
    for (const char *r : ranks) {
        const QByteArray rank(r);
        if (rest.startsWith(rank + " ")) {
            rest = rest.mid(rank.size()).trimmed();
            const int blank = rest.indexOf(' ');
            part.open = rank;
            part.text = blank < 0 ? rest : rest.left(blank);
            rest = blank < 0 ? QByteArray() : rest.mid(blank + 1).trimmed();
            return true;
        }
    }
    if (rest.startsWith('\'') || rest.startsWith('(')) {
        const char closer = rest.at(0) == '\'' ? '\'' : ')';
        const int end = rest.indexOf(closer, 1);
        if (end < 0) {
            why = QStringLiteral("no closing %1").arg(QLatin1Char(closer));
            return false;
        }
        part.open = QByteArray(" ") + rest.at(0);
        part.text = rest.mid(1, end - 1);
        part.close = QByteArray(1, closer);
        rest = rest.mid(end + 1).trimmed();
        return true;
    }
    why = QStringLiteral("cannot read \"%1\"").arg(QString::fromLatin1(rest));
    return false;
}

} // namespace

bool SplitPlantName(const QByteArray &written, NameFields &f, QString &why)
{
    f = NameFields();
    const QByteArray name = written.trimmed();
    const int blank = name.indexOf(' ');
    // The name is trimmed, so a blank at 0 cannot occur; this rejects one-word names.
    if (blank <= 0) {
        why = QStringLiteral("a name needs a genus and a species");
        return false;
    }
    f.genus = name.left(blank);
    QByteArray rest = name.mid(blank + 1).trimmed();
    // Exotic plants and names known to be wrong keep the whole botanic name
    // in the species field under a pseudo-genus.
    if (f.genus == "Exotic" || f.genus == "Incorrect") {
        f.species = rest;
        return true;
    }
    // A hybrid mark directly after the genus goes into punct1.
    if (rest.startsWith("x ")) {
        f.punct1 = "x";
        rest = rest.mid(2).trimmed();
    }
    if (rest.startsWith('\'')) {
        // A cultivar named directly after the genus.
        const int end = rest.indexOf('\'', 1);
        // Only a form like "Genus 'Name'" passes: there is no hybrid mark before it, and the
        // closing quote is the last character.
        if (!f.punct1.isEmpty() || end < 0 || end + 1 != rest.size()) {
            why = QStringLiteral("a cultivar after the genus must close the name");
            return false;
        }
        f.punct1 = "'";
        f.species = rest.mid(1, end - 1);
        f.punct2 = "'";
        return true;
    }
    const int b = rest.indexOf(' ');
    // Species is the next word. "Eremophila glabra ssp. carnosa" gives species glabra, punct2
    // ssp., addName1 carnosa and an empty punct3.
    f.species = b < 0 ? rest : rest.left(b);
    rest = b < 0 ? QByteArray() : rest.mid(b + 1).trimmed();
    if (rest.isEmpty())
        return true;
    Part one, two;
    if (!takePart(rest, one, why))
        return false;
    f.punct2 = one.open;
    f.addName1 = one.text;
    f.punct3 = one.close;
    if (rest.isEmpty())
        return true;
    if (!takePart(rest, two, why))
        return false;
    if (!rest.isEmpty()) {
        why = QStringLiteral("more than two additional names");
        return false;
    }
    // The closing mark of the first part and the opening of the second share punct3: "var. pannosa
    // (pink form)" gives punct3 " (" and punct4 ")".
    f.punct3 = one.close + two.open;
    f.addName2 = two.text;
    f.punct4 = two.close;
    return true;
}

QByteArray AssemblePlantName(const NameFields &f)
{
    // The fields come back from the table padded with blanks; two blanks of
    // padding show what the cleaning makes of them.
    const auto padded = [](const QByteArray &s) { return s + "  "; };
    // Each punctuation field is padded and cleaned before joining, and only the first character of
    // padded punct4 is kept; normalise then strips the blanks the padding left.
    QByteArray name = padded(f.genus) + " " + cleanPunctuation(padded(f.punct1)) + rtrim(f.species) +
                      cleanPunctuation(padded(f.punct2)) + rtrim(f.addName1) + cleanPunctuation(padded(f.punct3)) +
                      rtrim(f.addName2) + cleanPunctuation(padded(f.punct4).left(1));
    return normalise(name);
}

} // namespace makedb
