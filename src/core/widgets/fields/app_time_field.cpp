/*
 * Wraps a masked line edit in a field frame and lets a time arrive by typing, by code or from a
 * picker. Typing passes through the input formatter and is announced by the edit's own signal,
 * while a picked time is written, validated and announced by the picker callback. Both ways end in
 * the same textEdited signal. In pick-only mode an event filter on the edit turns clicks and keys
 * into picker openings.
 */
#include "core/widgets/fields/app_time_field.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/time/time_of_day.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/picker_open_key.h"
#include "core/widgets/foundation/app_icons.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace oravela {

AppTimeField::AppTimeField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit)
{
    setObjectName(QStringLiteral("appTimeField"));
    m_edit->setObjectName(QStringLiteral("appTimeFieldEdit"));
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_clock = m_edit->addAction(appIcon(AppIconKind::clock, appColors().inkMuted, 18), QLineEdit::TrailingPosition);
    m_clock->setToolTip(QStringLiteral("Selecionar horário"));
    installInputFormatter(m_edit, AppMasks::newTime());
    m_frame = new AppFieldFrame(label, m_edit, this);
    auto* column = new QHBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    setFocusProxy(m_edit);
    // The text and m_required are read at each run, so a later setRequired() counts from the next
    // validation on.
    m_frame->setValidator([this] { return validationMessage(m_edit->text(), m_required); }, true);
    // QLineEdit::textEdited stays silent when code calls setText() on the edit, which is why
    // pick() emits the signal itself.
    connect(m_edit, &QLineEdit::textEdited, this, &AppTimeField::textEdited);
    connect(m_clock, &QAction::triggered, this, &AppTimeField::pick);
    new PickerOpenKey(m_edit, [this] { pick(); });
}

std::optional<QString> AppTimeField::validationMessage(const QString& text, bool required)
{
    const QString trimmed = text.trimmed();
    // Blanks count as empty: "  " gives a message only when a time is required.
    if (trimmed.isEmpty())
        return required ? std::optional(QStringLiteral("Informe o horário.")) : std::nullopt;
    if (!isValidTimeOfDay(trimmed))
        return QStringLiteral("Horário inválido (use HH:MM).");
    return std::nullopt;
}

QString AppTimeField::text() const { return m_edit->text(); }

void AppTimeField::setText(const QString& text)
{
    // A stored "8:05" through the mask alone would read "80:5".
    const std::optional<QTime> time = parseTimeOfDay(text.trimmed());
    // Text that does not parse as a time goes to the mask as it came.
    setMaskedText(m_edit, time ? formatTimeOfDay(*time) : text);
}

void AppTimeField::setHint(const QString& hint) { m_edit->setPlaceholderText(hint); }

void AppTimeField::setHelperText(const QString& text, int maxLines) { m_frame->setHelperText(text, maxLines); }

void AppTimeField::setRequired(bool required) { m_required = required; }

void AppTimeField::setOpeningTime(std::function<QTime()> time) { m_openingTime = std::move(time); }

void AppTimeField::setPickOnly(bool pickOnly)
{
    if (pickOnly == m_pickOnly)
        return;
    m_pickOnly = pickOnly;
    m_edit->setReadOnly(pickOnly);
    if (pickOnly)
        m_edit->installEventFilter(this);
    else
        m_edit->removeEventFilter(this);
}

bool AppTimeField::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled field opens nothing. Returning true below keeps the handled event from the edit;
    // other buttons and keys pass through.
    if (watched == m_edit && m_pickOnly && m_edit->isEnabled()) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            pick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                pick();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool AppTimeField::validate() { return m_frame->validate(); }

void AppTimeField::pick()
{
    // A set opening time wins over the field's text; without one, text that does not parse falls
    // back to the current time.
    const QTime initial
        = m_openingTime ? m_openingTime() : parseTimeOfDay(m_edit->text()).value_or(QTime::currentTime());
    whileAlive(this, showAppTimePicker(this, initial), [this](std::optional<QTime> time) {
        if (!time)
            return;
        // The text goes in first because the validator reads it from the edit, and listeners are
        // told last, once the frame has been validated. Without a picked time nothing changes.
        setMaskedText(m_edit, formatTimeOfDay(*time));
        m_frame->validate();
        Q_EMIT textEdited(m_edit->text());
    });
}

void AppTimeField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A QAction does not follow its widget's enabled state by itself. The event also comes when a
    // parent is disabled.
    if (event->type() == QEvent::EnabledChange)
        m_clock->setEnabled(isEnabled());
}

} // namespace oravela

#include "moc_app_time_field.cpp"
