/*
 * Saves a single text field by itself when focus leaves it or Enter is pressed. Both ways lead to
 * flush(), which passes the text to the save callback; the callback's answer comes back through
 * settle(), which records the accepted text or marks the field. The last accepted text and the one
 * on its way decide together whether anything is sent.
 */
#include "features/profile/auto_save_text.h"

#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString autoSaveRefusedText = QStringLiteral("Não salvo. Saia do campo para tentar de novo.");
// The service may have kept it: said as unknown, and sent again (the same value) on the next exit.
const QString autoSaveUnconfirmedText = QStringLiteral("Não confirmado. Saia do campo para enviar de novo.");

} // namespace

AutoSaveText::AutoSaveText(const QString& label, const QString& helper, Save save, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit)
    , m_frame(new AppFieldFrame(label, m_edit, this))
    , m_save(std::move(save))
    , m_helper(helper)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    if (!helper.isEmpty())
        m_frame->setHelperText(helper, 2);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &AutoSaveText::flush);
}

// Text being typed is kept: with "Ana" saved and "Ana B" typed in the focused field, a load leaves
// "Ana B" there and it still counts as unsaved.
void AutoSaveText::setStoredText(const QString& text)
{
    const bool typing = m_edit->hasFocus() && m_edit->text() != m_lastSaved;
    if (!typing)
        m_edit->setText(text);
    if (!m_edit->hasFocus()) {
        // Read back from the field, so later comparisons use the text as the field holds it.
        m_lastSaved = m_edit->text();
        m_unsavedMark.clear();
        m_frame->setErrorText(QString());
    }
}

bool AutoSaveText::isUnsaved() const { return m_edit->text() != m_lastSaved; }

void AutoSaveText::flush()
{
    const QString text = m_edit->text();
    if (text == m_lastSaved || m_sending == text)
        return;
    // Set before the callback runs, which may answer at once. Enter followed by leaving the field
    // thus sends the same text only once.
    m_sending = text;
    const QPointer<AutoSaveText> self(this);
    // A formatted field sends its stored form (a phone's digits), not the text as shown.
    m_save(formattedFieldValue(m_edit), [self, text](AutoSaveOutcome outcome) {
        if (self)
            self->settle(text, outcome);
    });
}

void AutoSaveText::settle(const QString& text, AutoSaveOutcome outcome)
{
    // An answer for an earlier text must not clear the mark of a newer one still on its way.
    if (m_sending == text)
        m_sending.reset();
    if (outcome == AutoSaveOutcome::saved)
        m_lastSaved = text;
    m_unsavedMark = outcome == AutoSaveOutcome::refused ? autoSaveRefusedText
        : outcome == AutoSaveOutcome::unconfirmed       ? autoSaveUnconfirmedText
                                                        : QString();
    m_frame->setErrorText(isUnsaved() ? m_unsavedMark : QString());
}

bool AutoSaveText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        flush();
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_auto_save_text.cpp"
