// The message box: Qt's, shown by the GUI thread. A caller on another thread waits for the answer
// while the GUI thread goes on handling events.

#include "QtMessageBox.h"

#include "QtBackend.h"
#include "WinApp.h"
#include "Wnd.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <optional>
#include <vector>

namespace framework::qt {

namespace {

QMessageBox::Icon IconFor(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    default:
        // A box without an icon of its own gets the one its buttons suggest.
        return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? QMessageBox::Question
                                                                                            : QMessageBox::Warning;
    }
}

QMessageBox::StandardButtons ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

int AnswerFor(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

std::vector<QMessageBox*> g_openBoxes;  // GUI thread only

QMessageBox* MakeBox(const QString& text, UINT type)
{
    CWnd* main = AfxGetMainWnd();
    QWidget* owner = main ? WidgetOf(main->m_hWnd) : nullptr;
    auto* box = new QMessageBox(IconFor(type), QString::fromUtf8(AfxGetAppName()), text, ButtonsFor(type),
                                owner && owner->isVisible() ? owner : nullptr);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    // Up until answered, or gone unanswered.
    g_openBoxes.push_back(box);
    const auto closed = [box] { std::erase(g_openBoxes, box); };
    QObject::connect(box, &QMessageBox::finished, box, closed);
    QObject::connect(box, &QObject::destroyed, closed);
    return box;
}

// The answer a waiting thread gets: the box's, or IDCANCEL once the request is dropped unanswered
// (the GUI thread went away before showing or closing the box).
class PendingAnswer {
public:
    ~PendingAnswer() { Give(IDCANCEL); }
    void Give(int answer)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_answer)
                m_answer = answer;
        }
        m_given.notify_all();
    }
    int Wait()
    {
        std::unique_lock lock(m_mutex);
        m_given.wait(lock, [this] { return m_answer.has_value(); });
        return *m_answer;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_given;
    std::optional<int> m_answer;
};

// Holds the answer for the GUI side; the last copy gone gives IDCANCEL if nothing was given.
class AnswerSlot {
public:
    explicit AnswerSlot(std::shared_ptr<PendingAnswer> pending) : m_pending(std::move(pending)) {}
    ~AnswerSlot() { m_pending->Give(IDCANCEL); }
    AnswerSlot(const AnswerSlot&) = delete;
    AnswerSlot& operator=(const AnswerSlot&) = delete;
    void Give(int answer) { m_pending->Give(answer); }

private:
    std::shared_ptr<PendingAnswer> m_pending;
};

}  // namespace

int ShowMessageBox(LPCTSTR text, UINT type)
{
    const QString message = QString::fromUtf8(text);
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        if (QtBackend::Installed()->AnswersBoxesWithOk())
            return IDOK;
        std::unique_ptr<QMessageBox> box(MakeBox(message, type));
        return AnswerFor(box->exec());
    }
    auto pending = std::make_shared<PendingAnswer>();
    {
        auto slot = std::make_shared<AnswerSlot>(pending);
        QtBackend::Installed()->Post([message, type, slot] {
            if (QtBackend::Installed()->AnswersBoxesWithOk()) {
                slot->Give(IDOK);
                return;
            }
            QMessageBox* box = MakeBox(message, type);
            box->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(box, &QMessageBox::finished, box, [slot](int button) { slot->Give(AnswerFor(button)); });
            box->show();
        });
    }
    return pending->Wait();
}

void AnswerOpenBoxesWithOk()
{
    for (QMessageBox* box : std::vector(g_openBoxes)) {
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
    }
}

}  // namespace framework::qt
