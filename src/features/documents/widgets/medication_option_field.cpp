/*
 * Offers options in a pop-up under a line edit. Typing, gaining focus and receiving new options
 * while focused all lead to offer(), which refills the model and then opens or hides the list.
 */
#include "features/documents/widgets/medication_option_field.h"

#include "core/widgets/fields/completion_list_placement.h"
#include "features/documents/models/medication_suggestions.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace oravela {

MedicationOptionField::MedicationOptionField(QWidget* parent)
    : QLineEdit(parent)
    , m_model(new QStringListModel(this))
    , m_completer(new QCompleter(m_model, this))
{
    m_completer->setWidget(this);
    CompletionListPlacement::keepInView(m_completer);
    // medicationFieldOptions() has already chosen what fits, so the completer must not filter
    // again.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(8);
    m_completer->popup()->setMaximumWidth(360);
    m_completer->popup()->setMaximumHeight(240);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, &MedicationOptionField::pick);
    connect(this, &QLineEdit::textEdited, this, &MedicationOptionField::offer);
}

void MedicationOptionField::setOptions(const QStringList& options)
{
    // MedicationForm::refresh() passes the options after each field change; ignoring an equal list
    // avoids reopening the pop-up needlessly.
    if (options == m_options)
        return;
    m_options = options;
    if (hasFocus())
        offer();
}

QStringList MedicationOptionField::offered() const
{
    return m_completer->popup()->isVisible() ? m_model->stringList() : QStringList {};
}

void MedicationOptionField::pick(const QString& option)
{
    // Recorded before setText(), whose textChanged can lead to new options and so to offer(),
    // which needs to know the pick.
    m_lastPicked = option;
    m_completer->popup()->hide();
    setText(option);
    setCursorPosition(int(option.size()));
}

void MedicationOptionField::offer()
{
    const QStringList shown = medicationFieldOptions(m_options, text(), m_lastPicked);
    m_model->setStringList(shown);
    if (shown.isEmpty() || !hasFocus()) {
        m_completer->popup()->hide();
        return;
    }
    // The list is as wide as the field up to 360 px: a field of 500 gets 360.
    m_completer->complete(QRect(0, 0, std::min(width(), 360), height()));
}

void MedicationOptionField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    offer();
}

void MedicationOptionField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The pop-up of a completer takes the focus only while it is open: that is not leaving the field.
    if (!m_completer->popup()->isVisible())
        m_lastPicked.reset();
}

} // namespace oravela

#include "moc_medication_option_field.cpp"
