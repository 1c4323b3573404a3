// The program's dialogs in the font they get here: every static text fits its rectangle, as it is
// laid out when painted, so no line is clipped or wrapped out of sight.

#include "QtFixture.h"

#include "ControlWidgets.h"
#include "ScriptedDialog.h"
#include "WindowRecord.h"
#include "resource.h"

#include <QFontMetrics>
#include <QTest>

#include <string>
#include <vector>

using framework::qt::WidgetOf;

namespace {

struct StaticText {
    std::string text;
    QRect rect;    // the control's, in its own pixels
    QRect needed;  // what the text takes there in the control's font
};

std::vector<StaticText> StaticTextsOf(HWND dialog)
{
    std::vector<HWND> children;
    {
        std::lock_guard lock(dialog->mutex);
        children = dialog->children;
    }
    std::vector<StaticText> texts;
    for (HWND child : children) {
        const DWORD type = child->style & SS_TYPEMASK;
        if (child->kind != framework::WindowKind::Static || type == SS_BITMAP || type == SS_ICON)
            continue;
        QWidget* widget = WidgetOf(child);
        if (!widget)
            continue;
        std::string text;
        {
            std::lock_guard lock(child->mutex);
            text = child->text;
        }
        const QRect needed = QFontMetrics(widget->font())
                                 .boundingRect(widget->rect(), framework::qt::StaticTextFlags(child), QString::fromStdString(text));
        texts.push_back({text, widget->rect(), needed});
    }
    return texts;
}

}  // namespace

class QtStaticTextTest : public QtFixture {
protected:
    CWinApp m_app;
};

TEST_F(QtStaticTextTest, EveryStaticTextOfTheProgramsDialogsFitsItsRectangle)
{
    const struct {
        const char* name;
        UINT templateId;
        std::size_t texts;
    } dialogs[] = {
        {"main window", IDD_UPLOAD_DIALOG, 0},
        {"About box", IDD_ABOUTBOX, 2},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        ScriptedDialog d(dialog.templateId);
        m_app.m_pMainWnd = &d;
        std::vector<StaticText> texts;
        d.script = [&texts](ScriptedDialog& shown) {
            QWindow* window = Shown(shown);
            texts = StaticTextsOf(shown.m_hWnd);
            QTest::keyClick(window, Qt::Key_Escape);
        };
        d.DoModal();
        m_app.m_pMainWnd = nullptr;
        EXPECT_EQ(texts.size(), dialog.texts);
        for (const StaticText& text : texts) {
            EXPECT_TRUE(text.rect.contains(text.needed))
                << '"' << text.text << "\" needs " << text.needed.width() << " x " << text.needed.height() << " pixels, has "
                << text.rect.width() << " x " << text.rect.height();
        }
    }
}
