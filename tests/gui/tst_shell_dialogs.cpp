// The slider value dialog and the message panel on their own.
#include "MainWindowHarness.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/MsgPanel.h"
#include "gui/support/SliderUnit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

// Tests the slider value form and the message panel, each on its own. The slider tests fill the
// form with Prepare, move it by label clicks, steps, presets and the reset button, and read the
// slider back. SliderQuery runs the form modally, so a zero-delay timer sets the slider and
// accepts or rejects it from inside that loop. The panel tests send messages with a kind, colour
// and hold time, then check the lines, height, title, hold time, fade and activity bar. The last
// two tests check that warning boxes show outside text as plain text, and check the text and
// colour helpers.
class TstShellDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QuietPlatformMessages();
    }

    void sliderWithoutSuffixCentresOnTheMiddle()
    {
        TSlideQueryForm form;
        // The tool tips below show the range is -4 to 4. With an empty suffix, the unit label
        // shows a caret that sets 0, and the value box shows the number followed by a space.
        form.Prepare("Tab Spacing", "Enter spacing", 3, 1, 4, -4, QString());
        QCOMPARE(form.windowTitle(), QString("Tab Spacing"));
        QCOMPARE(form.UnitLabel()->text(), QString("^"));
        QCOMPARE(form.UnitLabel()->toolTip(), QString("Click Sets To 0"));
        QCOMPARE(form.MinLabel()->toolTip(), QString("Click Sets To -4"));
        QCOMPARE(form.ValueBox()->text(), QString("3 "));
        form.ClickLabel(form.UnitLabel());
        QCOMPARE(form.Slider()->value(), 0);
        form.ClickLabel(form.MaxLabel());
        QCOMPARE(form.Slider()->value(), 4);
        form.StepUp(); // stays at the maximum
        QCOMPARE(form.Slider()->value(), 4);
        // Reset goes back to the value given to Prepare, which is also the first preset menu
        // entry.
        form.ResetButton()->click();
        QCOMPARE(form.Slider()->value(), 3);
        QCOMPARE(form.PresetMenu()->actions().first()->text(), QString("3 - Initial"));
    }

    void presetsApplyToOneCallAndClampToTheRange()
    {
        TSlideQueryForm form;
        // Presets given before Prepare apply to that one call only; 5000 lies above the maximum of
        // 1000.
        form.PopupPresets({2, 5, 5000});
        form.Prepare("Match", "Enter Match Limit (1..1000)", 200, 100, 1000, 1, "Matches");
        QCOMPARE(form.PresetMenu()->actions().size(), 5); // initial, separator, three presets
        QCOMPARE(form.ValueBox()->text(), QString("200 Matches"));
        // Index 4 is the third preset, 5000, which is clamped to 1000. Index 3 is the preset 5,
        // which lies inside the range and is kept.
        form.ChoosePreset(4);
        QCOMPARE(form.Slider()->value(), 1000);
        form.ChoosePreset(3);
        QCOMPARE(form.Slider()->value(), 5);
        // After Finish, the next Prepare builds its menu without the earlier presets, so only two
        // entries are left.
        form.Finish();
        form.Prepare("Match", "again", 10, 100, 1000, 1, "Matches");
        QCOMPARE(form.PresetMenu()->actions().size(), 2);
    }

    void sliderQueryOkAndCancel()
    {
        TSlideQueryForm form;
        int value = 10;
        // The timer fires only once SliderQuery's modal loop is running, so the form is changed
        // and closed from inside that loop.
        QTimer::singleShot(0, &form, [&form] {
            form.Slider()->setValue(12);
            form.accept();
        });
        QVERIFY(form.SliderQuery("Printer Base Font Size", "Enter Base Font Size (8..14pt)", value, 1, 14, 8, "pt"));
        QCOMPARE(value, 12);
        QTimer::singleShot(0, &form, [&form] {
            form.Slider()->setValue(9);
            form.reject();
        });
        QVERIFY(!form.SliderQuery("Printer Base Font Size", "p", value, 1, 14, 8, "pt"));
        QCOMPARE(value, 12); // Cancel leaves the caller's value
    }

    void panelLayoutAndKinds()
    {
        TMsgForm panel;
        QStringList detail;
        panel.SetStartupLog([&detail](const QString &line) { detail << line; });
        panel.UserMessage(-3, clMsgYellow, -1, "one\rtwo\rthree");
        QCOMPARE(panel.Kind(), int(mkPlantora)); // a negative kind is kind 0
        QCOMPARE(panel.Lines(), (QStringList{"one", "two", "three"}));
        // Three lines need room for four line heights, unless the icon plus 8 pixels is taller.
        // For example, with a line height of 15 the panel is at least 60 pixels high.
        QCOMPARE(panel.height(), qMax(panel.LineHeight() * 4, TMsgForm::kIconSize + 8));
        QVERIFY(panel.isVisible());
        QVERIFY(detail.isEmpty()); // the panel's own flag is off
        panel.SetMsgPanelLogMode(true);
        panel.UserMessage(mkWarning, clMsgPink, 0, "Careful");
        QCOMPARE(detail, QStringList{"[Warn] Careful"});
        QCOMPARE(panel.windowTitle(), QString("Warning"));
        // A hold time of 0 gives the 1250 ms default, while 300 is kept as given.
        QCOMPARE(panel.HoldTime(), 1250);
        panel.UserMessage(mkSearch, clMsgGreen, 300, QString());
        QCOMPARE(panel.HoldTime(), 300);
        QVERIFY(panel.MessageText().startsWith("Plantora")); // empty: the credit line
        panel.SetBarVisible(true);
        const int withBar = panel.height();
        panel.UserMessage(mkSearch, clMsgGreen, 300, "x");
        panel.SetBarVisible(false);
        QVERIFY(panel.height() < withBar);
    }

    void advisoryStaysProcessMessageFades()
    {
        TMsgForm panel;
        panel.UserMessage(mkInformation, clMsgYellow, -1, "WAIT: Building Plant List Table");
        // A hold time of -1 keeps the panel up well past the default hold.
        QTest::qWait(1600);
        QVERIFY(panel.isVisible());
        panel.UserMessage(mkPlantora, clMsgGreen, 0, "Ready!");
        QTest::qWait(1000);
        QVERIFY(panel.isVisible()); // held for 1250 ms
        QVERIFY(!panel.GetUserMessageVisible());
        QTRY_VERIFY_WITH_TIMEOUT(panel.GetUserMessageVisible() || !panel.isVisible(), 3000); // then a fade
        QTRY_VERIFY_WITH_TIMEOUT(!panel.isVisible(), 3000);
        QCOMPARE(panel.Kind(), int(mkPlantora));
        panel.UserMessage(mkError, clMsgRed, -1, "Stop me");
        panel.StopUserMessage();
        QVERIFY(!panel.isVisible());
    }

    void activityBarModes()
    {
        TMsgForm panel;
        panel.UserMessage(mkPlantora, clMsgGreen, -1, "Working");
        panel.SetBarSecs(2);
        QVERIFY(panel.GetBarVisible());
        QVERIFY(panel.ActivityMode());
        QCOMPARE(panel.GetBarMaximum(), 36);
        // Two seconds give a maximum of 36, since 2000 / 55 is about 36.4. Stepping every 55 ms
        // reaches 3 well within the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(panel.GetBarPosition() >= 3, 2000); // a step every 55 ms
        // An explicit progress value leaves activity mode and shows the position as given.
        panel.SetProgress(40, 200);
        QVERIFY(!panel.ActivityMode());
        QCOMPARE(panel.GetBarPosition(), 40);
        panel.SetAutoBarMode(false);
        panel.SetBarSecs(5); // ignored without the automatic mode
        QVERIFY(!panel.ActivityMode());
        panel.SetAutoBarMode(true);
        panel.SetBarSecs(0);
        QVERIFY(!panel.GetBarVisible());
    }

    // Text from outside the program (a server's alert, a table's text, a
    // file's contents) is shown as written: markup stays visible and no
    // link in it can be followed.
    void messageBoxesShowOutsideTextAsPlainText()
    {
        const QString alert = "New version!\r<a href=\"file:///etc/passwd\">Click here</a> <b>now</b>";
        TGuiPrompts prompts;
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        // The lambda finds the open box, records the text format of the label holding the alert,
        // and clicks OK so that Warning returns.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    format = box->textFormat();
                    for (QLabel *l : box->findChildren<QLabel *>())
                        if (l->text().contains("Click here")) {
                            shown = l->text();
                            format = l->textFormat();
                        }
                    box->button(QMessageBox::Ok)->click();
                }
        });
        QCOMPARE(prompts.Warning(alert), int(mbOK));
        QCOMPARE(format, Qt::PlainText);
        // The carriage return becomes a newline, and the markup stays as literal text.
        QCOMPARE(shown, QString("New version!\n<a href=\"file:///etc/passwd\">Click here</a> <b>now</b>"));
    }

    void promptTextsAndColours()
    {
        QCOMPARE(TGuiPrompts::DisplayText("a\rb\r\nc"), QString("a\nb\nc"));
        // ColourFromBGR reads the lowest byte as red, so 0x000000FF gives pure red.
        QCOMPARE(ColourToBGR(ColourFromBGR(0x00FF00FF)), 0x00FF00FFu);
        QCOMPARE(ColourFromBGR(0x000000FF), QColor(Qt::red));
    }
};

QTEST_MAIN(TstShellDialogs)
#include "tst_shell_dialogs.moc"
