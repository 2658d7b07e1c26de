/*
 * Builds a row of checked text fields with one button and turns a press or Enter into a single
 * create. submit() validates, locks the form, awaits the unit prompt, then calls the caller's send
 * function and awaits its task; each outcome unlocks the form again. One trimmed copy of the texts
 * serves as both payload and retry key through the whole chain. Callers learn the result from the
 * added() and unconfirmed() signals.
 */
#include "features/stock/widgets/stock_quick_add_form.h"

#include "core/api/error_texts.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/captioned_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <optional>

namespace oravela {

StockQuickAddForm::StockQuickAddForm(
    QList<StockQuickAddField> fields, QString unitAction, QString failurePrefix, Send send, QWidget* parent)
    : QWidget(parent)
    , m_unitAction(std::move(unitAction))
    , m_failurePrefix(std::move(failurePrefix))
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("stockQuickAdd"));
    m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row->setContentsMargins(16, 12, 16, 12);
    m_row->setSpacing(12);
    for (const StockQuickAddField& field : fields) {
        auto* edit = new QLineEdit(this);
        edit->setPlaceholderText(field.hint);
        auto* frame = new AppFieldFrame(field.label, edit, this);
        // Text made only of spaces counts as blank: "   " trims to "" and gives the field's error,
        // while nullopt means valid.
        frame->setValidator([edit, error = field.blankError]() -> std::optional<QString> {
            if (edit->text().trimmed().isEmpty())
                return error;
            return std::nullopt;
        });
        if (field.submitsOnEnter)
            connect(edit, &QLineEdit::returnPressed, this, &StockQuickAddForm::submit);
        m_row->addWidget(frame, field.share);
        m_edits.append(edit);
        m_frames.append(frame);
    }
    m_add = makeFilledButton(QStringLiteral("Adicionar"));
    m_add->setObjectName(QStringLiteral("stockQuickAddButton"));
    connect(m_add, &QPushButton::clicked, this, &StockQuickAddForm::submit);
    m_row->addWidget(m_add, 0, Qt::AlignBottom);
}

void StockQuickAddForm::addBesideFields(QWidget* part, const QString& label)
{
    m_row->insertWidget(m_row->indexOf(m_add), captionedField(label, part, this), 0, Qt::AlignBottom);
    // Made after the button, the part would otherwise be reached only after it.
    QWidget::setTabOrder(part, m_add);
}

void StockQuickAddForm::setStackBelowWidth(int width)
{
    m_stackBelow = width;
    // A new threshold brings no resize of its own, so the handler is run by hand with the current
    // size to apply it at once.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
}

void StockQuickAddForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool stacked = m_stackBelow > 0 && width() < m_stackBelow;
    m_row->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_row->setAlignment(m_add, stacked ? Qt::AlignLeft : Qt::AlignBottom);
}

void StockQuickAddForm::setSending(bool sending)
{
    m_sending = sending;
    m_add->setEnabled(!sending);
    for (QLineEdit* edit : std::as_const(m_edits))
        edit->setReadOnly(sending);
}

void StockQuickAddForm::submit()
{
    if (m_sending)
        return;
    bool valid = true;
    // validate() stands before && so every frame is checked and shows its own error; the other way
    // round, checking would stop at the first blank field.
    for (AppFieldFrame* frame : std::as_const(m_frames))
        valid = frame->validate() && valid;
    if (!valid)
        return;
    QStringList texts;
    for (const QLineEdit* edit : std::as_const(m_edits))
        texts.append(edit->text().trimmed());
    // Locked before the prompt, so a second Enter while it is open ends at the m_sending check.
    setSending(true);
    whileAlive(this, promptUnitSelectionForWrite(this, m_unitAction), [this, texts](bool proceed) {
        if (!proceed) {
            setSending(false);
            return;
        }
        std::optional<QCoro::Task<>> sending;
        {
            // The guard covers only the call that starts the send and ends with this block, before
            // the task is awaited; the optional carries the task out.
            const WriteActionGuard keys(m_creates.begin(texts));
            sending.emplace(m_send(texts));
        }
        whileAlive(
            this, std::move(*sending),
            [this] {
                // Unlocked and emptied before added() is emitted, so a listener finds the form
                // ready for the next record.
                setSending(false);
                for (QLineEdit* edit : std::as_const(m_edits))
                    edit->clear();
                Q_EMIT added();
            },
            [this, texts](std::exception_ptr error) {
                setSending(false);
                m_creates.failed(texts, error);
                AppNotice::error(this, errorNotice(m_failurePrefix, error));
                if (isOutcomeUnknown(error))
                    Q_EMIT unconfirmed();
            });
    });
}

} // namespace oravela

#include "moc_stock_quick_add_form.cpp"
