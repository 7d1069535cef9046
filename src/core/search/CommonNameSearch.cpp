#include "search/CommonNameSearch.h"

#include "db/PlantDatabase.h"
#include "db/PlantNames.h"
#include "db/PlantTable.h"
#include "search/KeywordSearch.h"

#include <QStringView>

namespace {

// Lower case as QChar gives it; the letters A..Z, which nearly every name
// consists of, without the table look-up.
char16_t lower(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return QChar(c).toLower().unicode();
}

void appendLower(std::u16string &out, QStringView text)
{
    for (const QChar c : text)
        out.push_back(lower(c.unicode()));
}

std::u16string lowered(QStringView text)
{
    std::u16string out;
    appendLower(out, text);
    return out;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

bool isOrAt(QStringView text, qsizetype i)
{
    return i + 3 < text.size() && text.at(i) == u' ' && lower(text.at(i + 1).unicode()) == u'o'
           && lower(text.at(i + 2).unicode()) == u'r' && text.at(i + 3) == u' ';
}

// " or " (any case) to "_or_", punctuation out, lower case; appended to out.
void appendPrepared(std::u16string &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        if (isOrAt(text, i)) {
            out += u"_or_";
            i += 4;
            continue;
        }
        const char16_t c = text.at(i).unicode();
        if (!IsKeyPunctuation(c))
            out.push_back(lower(c));
        ++i;
    }
}

bool positionTest(const std::u16string &text, const std::u16string &key, bool excludes, bool startsWith)
{
    const std::size_t pos = text.find(key);
    if (startsWith)
        return excludes ? pos != 0 : pos == 0;
    return excludes ? pos == std::u16string::npos : pos != std::u16string::npos;
}

} // namespace

QString PreparedCommonNames(const QString &names)
{
    std::u16string out;
    appendPrepared(out, names);
    return QString::fromStdU16String(out);
}

void TCommonNameTest::Prepare(const tCommonNameInputs &inputs, const tKeyTable &table, bool subspFormat)
{
    m_table = table;
    for (int i = 0; i < MaxKeywords; ++i)
        m_keys[static_cast<std::size_t>(i)] = lowered(table[static_cast<std::size_t>(i)].KeyString);
    m_commonActive = inputs.CmnEnabled && !table[0].KeyString.isEmpty();
    m_cmnExcludes = inputs.CmnExcludes;
    m_cmnStartsWith = inputs.CmnStartsWith;

    m_botanicBoxText = inputs.BotanicText;
    m_fragment.clear();
    if (inputs.BotEnabled) {
        m_botanicBoxText = SubspeciesFormat(inputs.BotanicText, subspFormat);
        m_fragment = lowered(trimBlanks(m_botanicBoxText));
    }
    m_botExcludes = inputs.BotExcludes;
    m_botStartsWith = inputs.BotStartsWith;
    m_name.reserve(256);
    m_common.reserve(256);
}

bool TCommonNameTest::matchBotanic(const QString &genus, const QString &species)
{
    m_name.clear();
    appendLower(m_name, genus);
    m_name.push_back(u' ');
    appendLower(m_name, species);
    return positionTest(m_name, m_fragment, m_botExcludes, m_botStartsWith);
}

bool TCommonNameTest::matchCommonPrepared()
{
    if (m_common.empty())
        return false;
    return CombineKeys(m_table, [&](int i) {
        return positionTest(m_common, m_keys[static_cast<std::size_t>(i)], m_cmnExcludes, m_cmnStartsWith);
    });
}

bool TCommonNameTest::MatchBotanic(const QString &plantName)
{
    m_name.clear();
    appendLower(m_name, plantName);
    return positionTest(m_name, m_fragment, m_botExcludes, m_botStartsWith);
}

bool TCommonNameTest::MatchCommon(const QString &allCommonNames)
{
    m_common.clear();
    appendPrepared(m_common, allCommonNames);
    return matchCommonPrepared();
}

bool TCommonNameTest::Match(const TPlantTable &plants, int plant)
{
    if (!plants.InTable(plant))
        return false;
    const tPlantTexts &t = plants.Texts(plant);
    if (BotanicActive() && !matchBotanic(t.Genus, t.Species))
        return false;
    if (!m_commonActive)
        return BotanicActive();

    // The plant's common names as GetAllCommonNames joins them, built in the
    // work buffer: its own, then ", " and its new plant's when not contained.
    const QString &own = plants.IsValidPlantRange(plant) ? t.CommonName : QString();
    m_common.clear();
    const int n = plants.IsValidPlantRange(plant) ? plants.At(plant).NewNumber : 0;
    const QString *other = nullptr;
    if (n != 0 && plants.IsValidPlantRange(n)) {
        const QString &o = plants.Texts(n).CommonName;
        if (!o.isEmpty() && !QStringView(own).contains(QStringView(o), Qt::CaseInsensitive))
            other = &o;
    }
    if (!other) {
        appendPrepared(m_common, own);
    } else if (own.isEmpty()) {
        appendPrepared(m_common, *other);
    } else {
        // " or " may span the joint (", or ..."), so the joined text is
        // prepared as one.
        m_name.clear();
        m_name.append(reinterpret_cast<const char16_t *>(own.constData()), static_cast<std::size_t>(own.size()));
        m_name += u", ";
        m_name.append(reinterpret_cast<const char16_t *>(other->constData()), static_cast<std::size_t>(other->size()));
        appendPrepared(m_common, QStringView(m_name.data(), static_cast<qsizetype>(m_name.size())));
    }
    return matchCommonPrepared();
}

bool TCommonNameKindTest::Prepare(TSearchRun &run)
{
    const tCommonNameInputs in = Inputs ? Inputs() : tCommonNameInputs();
    ParseKeywordsWarn(in.CommonText, KeywordTable(), Prompts);
    m_test.Prepare(in, KeywordTable(), run.Database().SubspeciesFormat());
    if (in.BotEnabled && SetBotanicText)
        SetBotanicText(m_test.BotanicBoxText());
    return m_test.Active();
}

bool TCommonNameKindTest::Accept(TSearchRun &run, const tSearchCandidate &candidate)
{
    return m_test.Match(run.Database().Plants(), candidate.plant);
}

tNameBoxColour NameBoxColour(bool enabled, bool excludes, bool startsWith)
{
    if (!enabled)
        return {false, clDisabledBox};
    if (startsWith)
        return {false, clStartsWithBox};
    if (excludes)
        return {false, clExcludesBox};
    return {true, 0};
}

bool CommonModeLabelEnabled(const tCommonNameInputs &in)
{
    return in.CmnEnabled && in.BotEnabled && !in.CommonText.isEmpty() && !in.BotanicText.isEmpty();
}

tSentNameTarget SentNameTarget(int kind, const QString &text, bool commonNamePageShowing)
{
    if (text.isEmpty() || !commonNamePageShowing)
        return snNone;
    if (kind == 0)
        return snBotanic;
    if (kind == 1)
        return snCommon;
    return snNone;
}

bool ParseSentName(const QByteArray &message, int &kind, QString &text)
{
    kind = -1;
    text.clear();
    const qsizetype tab = message.indexOf('\t');
    if (tab <= 0)
        return false;
    bool ok = false;
    kind = message.left(tab).trimmed().toInt(&ok);
    if (!ok) {
        kind = -1;
        return false;
    }
    QByteArray body = message.mid(tab + 1);
    const qsizetype zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    text = QString::fromUtf8(body);
    return true;
}

QByteArray SentNameMessage(int kind, const QString &text)
{
    return QByteArray::number(kind) + '\t' + text.toUtf8();
}

QString SentNameServerName(const QString &userName)
{
    QString user;
    for (const QChar c : userName)
        if (c.isLetterOrNumber() || c == u'_' || c == u'-')
            user += c;
    return QStringLiteral("Plantora-") + (user.isEmpty() ? QStringLiteral("user") : user);
}
