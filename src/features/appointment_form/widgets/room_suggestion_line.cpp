/*
 * Shows the model's room suggestion as a line of text with one button to take it and one to
 * dismiss it. The widget keeps no suggestion of its own: refresh reads the model, and the buttons
 * call the model directly. Nothing here listens for model changes, so refresh has to be called
 * after each change that affects the suggestion.
 */
#include "features/appointment_form/widgets/room_suggestion_line.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/appointment_form/models/appointment_form_model.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace oravela {

RoomSuggestionLine::RoomSuggestionLine(AppointmentFormModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("roomSuggestion"));
    const QColor muted = appColors().inkMuted;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("roomSuggestionIcon"));
    icon->setProperty("iconName", QStringLiteral("lightbulb"));
    icon->setPixmap(iconPixmap(u"lightbulb", muted, 16));
    layout->addWidget(icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("roomSuggestionText"));
    // The room name is data; with QLabel's automatic format, a name that looks like markup would
    // be rendered as such.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(muted.name()));
    layout->addWidget(m_text, 1);
    QPushButton* use = makeTextButton(QStringLiteral("Usar"), this);
    use->setObjectName(QStringLiteral("roomSuggestionUse"));
    // The button does not hide the line itself; that happens at the next refresh. The model is
    // held by reference and must outlive this widget.
    connect(use, &QPushButton::clicked, &m_model, &AppointmentFormModel::useSuggestedRoom);
    layout->addWidget(use);
    auto* dismiss = new QToolButton(this);
    dismiss->setObjectName(QStringLiteral("roomSuggestionDismiss"));
    dismiss->setIcon(QIcon(appIconPixmap(AppIconKind::close, muted, 16)));
    dismiss->setAutoRaise(true);
    dismiss->setToolTip(QStringLiteral("Dispensar sugestão"));
    // The button has an icon and no text, so the tooltip also serves as its name for screen
    // readers.
    dismiss->setAccessibleName(dismiss->toolTip());
    connect(dismiss, &QToolButton::clicked, &m_model, &AppointmentFormModel::dismissRoomSuggestion);
    layout->addWidget(dismiss);
    // Sets the first state; otherwise the line could appear with an empty text before anyone calls
    // refresh.
    refresh();
}

void RoomSuggestionLine::refresh()
{
    const std::optional<QString> suggested = m_model.shownRoomSuggestion();
    // Without a suggestion the old text stays in the label, unseen because the whole line is
    // hidden.
    if (suggested)
        m_text->setText(QStringLiteral("Sala sugerida: ") + *suggested);
    setVisible(suggested.has_value());
}

} // namespace oravela

#include "moc_room_suggestion_line.cpp"
