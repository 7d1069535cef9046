/*
 * Tests how skin style files are checked, named and listed. A style is valid only with balanced
 * braces outside comments and strings, at least one rule, no NUL bytes and valid UTF-8. Its name
 * comes from a "Plantora Style:" header comment or else from a given fallback. Folder scans keep
 * the valid .vsf files and list the invalid ones, and helpers build and undo menu captions.
 */
#include "TestSupport.h"

#include "core/shell/SkinStyles.h"

#include <QDir>

using namespace testsupport;

namespace {

TEST(SkinStyles, StyleFilesAreCheckedBeforeUse)
{
    struct Case {
        const char *name;
        QByteArray text;
        bool valid;
        const char *styleName;
    } cases[] = {
        {"header names it", "/* Plantora Style: Coastal Heath */\nQWidget { color: red; }\n", true, "Coastal Heath"},
        {"file name otherwise", "QWidget { color: red; }", true, "fallback"},
        {"braces in comments and strings", "/* { */ QLabel { qproperty-text: \"}\"; }", true, "fallback"},
        {"unbalanced", "QWidget { color: red; ", false, ""},
        {"closing first", "} QWidget {", false, ""},
        {"no rule at all", "just words", false, ""},
        {"unterminated comment", "QWidget { } /* open", false, ""},
        {"binary", QByteArray("QWidget {\0}", 11), false, ""},
        {"not UTF-8", "QWidget { font-family: \xff\xfe; }", false, ""},
    };
    for (const Case &c : cases) {
        tStyleFile style;
        // ParseStyleText returns whether the text is valid and only then fills in the style name.
        EXPECT_EQ(ParseStyleText(c.text, "fallback", style), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(style.name, c.styleName) << c.name;
        }
    }
}

TEST(SkinStyles, FolderScanAndMenuNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.path() + "/b.vsf", "/* Plantora Style: Banksia */ QWidget {}"));
    ASSERT_TRUE(writeFile(dir.path() + "/bad.vsf", "QWidget {"));
    ASSERT_TRUE(writeFile(dir.path() + "/other.txt", "QWidget {}"));
    QList<tStyleFile> styles;
    QStringList invalid;
    // Only .vsf files are scanned. Invalid ones are listed by full path, and other.txt is ignored.
    ScanStyleFolder(dir.path(), styles, invalid);
    ASSERT_EQ(styles.size(), 1);
    EXPECT_EQ(styles[0].name, "Banksia");
    EXPECT_EQ(invalid, QStringList{dir.path() + "/bad.vsf"});

    // Empty names are dropped. Names differing only in case keep their first spelling, and the
    // result is sorted without case.
    EXPECT_EQ(SortedStyleNames({"windows", "Fusion", "Windows", "banksia", ""}),
              (QStringList{"banksia", "Fusion", "windows"}));
    // " (Basic)" is added for Windows, and StyleNameOfEntry strips it again.
    EXPECT_EQ(StyleEntryCaption("Windows"), "Windows (Basic)");
    EXPECT_EQ(StyleNameOfEntry("Windows (Basic)"), "Windows");
    EXPECT_EQ(SkinStyleCaption("Sandstone"), "Skin Style (Sandstone)");
}

TEST(SkinStyles, ShippedStylesAreValid)
{
    // The shipped styles are found relative to the fixtures folder, and none may fail the checks.
    const QString folder = QStringLiteral(PLANTORA_FIXTURES_DIR) + "/../../resources/Styles";
    QList<tStyleFile> styles;
    QStringList invalid;
    ScanStyleFolder(folder, styles, invalid);
    EXPECT_GE(styles.size(), 1);
    EXPECT_TRUE(invalid.isEmpty()) << invalid.join(", ").toStdString();
}

} // namespace
