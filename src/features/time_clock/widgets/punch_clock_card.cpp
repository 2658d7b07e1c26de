/*
 * Paints the punch card from two independent feeds. setStatus stores the status record with
 * today's entries and remakes the buttons, while setNow rewrites the clock, the date and the lunch
 * line. The lunch line is worked out from the stored entries, so a new status reaches it at the
 * next setNow. Buttons don't survive a status, so the busy state is kept in the card and put on
 * each new set. A click only runs the callback given at construction.
 */
#include "features/time_clock/widgets/punch_clock_card.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/time_clock/widgets/punch_action_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Not every accent has a tertiary colour; an invalid QColor would paint black.
QColor punchLunchColor()
{
    const AccentPalette& accent = currentAccent();
    return accent.tertiary.isValid() ? accent.tertiary : accent.secondary;
}

QLabel* punchClockLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("punchClock"));
    QFont font = label->font();
    font.setPixelSize(44);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Members are initialised in the header's order, so m_lunch has to stay declared before
// m_lunchText, which takes it as its parent.
PunchClockCard::PunchClockCard(PunchCardActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_clock(punchClockLabel(this))
    , m_date(new QLabel(this))
    , m_lunch(new QWidget(this))
    , m_lunchText(new QLabel(m_lunch))
    , m_requirements(makeWrappedLabel({}, this, "caption"))
{
    setObjectName(QStringLiteral("punchClockCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_clock);
    m_date->setObjectName(QStringLiteral("punchDate"));
    m_date->setProperty("textRole", QStringLiteral("muted"));
    m_date->setAlignment(Qt::AlignCenter);
    column->addWidget(m_date);

    auto* lunchRow = new QHBoxLayout(m_lunch);
    lunchRow->setContentsMargins(0, 0, 0, 0);
    lunchRow->addStretch(1);
    auto* icon = new QLabel(m_lunch);
    icon->setPixmap(iconPixmap(QStringLiteral("restaurant"), punchLunchColor(), 16));
    lunchRow->addWidget(icon);
    m_lunchText->setObjectName(QStringLiteral("punchLunchLine"));
    m_lunchText->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 600;").arg(punchLunchColor().name(QColor::HexArgb)));
    lunchRow->addWidget(m_lunchText);
    lunchRow->addStretch(1);
    // Stays hidden until setNow finds a lunch running.
    m_lunch->hide();
    column->addWidget(m_lunch);

    // Keeps the buttons' place between the lunch line and the requirements: a box added straight
    // to the column by a later rebuild would land at its end.
    m_actionsSlot = new QVBoxLayout;
    m_actionsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_actionsSlot);
    m_requirements->setObjectName(QStringLiteral("punchRequirements"));
    m_requirements->setAlignment(Qt::AlignCenter);
    m_requirements->hide();
    column->addWidget(m_requirements);
    // Needs m_actionsSlot. With m_status still empty, this gives the card its buttons before the
    // first setStatus.
    buildActions();
}

void PunchClockCard::setStatus(const QJsonObject& status)
{
    m_status = status;
    m_entries = timeClockEntriesToday(status);
    const QString line = timeClockRequirementsLine(
        timeClockFlag(status, u"require_selfie"), timeClockFlag(status, u"require_geolocation"));
    m_requirements->setText(line);
    // A hidden label also gives up its spacing in the column.
    m_requirements->setVisible(!line.isEmpty());
    buildActions();
}

// The wall clock is only for display; the lunch time is counted to `instant`. The 'de' is quoted
// because its d would be read as the day: Monday the 3rd of March gives "segunda-feira, 3 de
// março".
void PunchClockCard::setNow(const QDateTime& wallClock, const QDateTime& instant)
{
    m_clock->setText(wallClock.toString(QStringLiteral("HH:mm:ss")));
    m_date->setText(
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(wallClock.date(), QStringLiteral("dddd, d 'de' MMMM")));
    // Presence decides, not the value: a lunch of 0 seconds is already shown.
    const std::optional<qint64> lunch = timeClockLunchSeconds(m_entries, instant);
    m_lunch->setVisible(lunch.has_value());
    if (lunch)
        m_lunchText->setText(QStringLiteral("Almoçando há ") + timeClockLunchText(*lunch));
}

void PunchClockCard::setBusy(bool busy)
{
    // Kept for buildActions, which puts it on the buttons it makes.
    m_busy = busy;
    for (PunchActionButton* button : std::as_const(m_buttons))
        button->setBusy(busy);
}

void PunchClockCard::focusFirstAction()
{
    // While busy the buttons are disabled and Qt ignores the focus request.
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus(Qt::OtherFocusReason);
}

QString PunchClockCard::clockText() const { return m_clock->text(); }

// isVisible is also false while the card itself isn't on screen, so the text is then empty even
// during a lunch.
QString PunchClockCard::lunchText() const { return m_lunch->isVisible() ? m_lunchText->text() : QString(); }

void PunchClockCard::buildActions()
{
    // The rebuild may be running inside a click of one of these buttons, so the old box is deleted
    // later and hidden until then.
    if (m_actionsBox) {
        m_actionsBox->hide();
        m_actionsBox->deleteLater();
    }
    // These pointers die with the old box; setBusy below would otherwise reach them.
    m_buttons.clear();
    m_actionsBox = new QWidget(this);
    auto* column = new QVBoxLayout(m_actionsBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Makes and registers a button, leaving its place to the caller. The click keeps its own copy
    // of `run`, and an empty callback does nothing.
    const auto add = [this](const QString& label, const QString& icon, bool filled, const std::function<void()>& run) {
        auto* button = new PunchActionButton(label, icon, filled, m_actionsBox);
        connect(button, &QPushButton::clicked, this, [run] {
            if (run)
                run();
        });
        m_buttons.append(button);
        return button;
    };
    // While a face enrolment is needed it is the only action, whatever the punch state.
    if (timeClockNeedsFaceEnrollment(m_status)) {
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Antes da primeira batida com conferência facial, cadastre uma foto sua."), m_actionsBox));
        column->addWidget(
            add(QStringLiteral("Cadastrar minha foto"), QStringLiteral("face"), true, m_actions.enrollFace));
    } else {
        switch (timeClockPunchState(m_entries)) {
        case PunchState::lunch:
            column->addWidget(
                add(QStringLiteral("Voltar do almoço"), QStringLiteral("restaurant"), true, m_actions.lunch));
            break;
        case PunchState::working: {
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            line->addWidget(add(QStringLiteral("Registrar saída"), QStringLiteral("logout"), true, m_actions.punch), 1);
            auto* lunch = add(QStringLiteral("Almoço"), QStringLiteral("restaurant"), false, m_actions.lunch);
            // Replaces the button's own Expanding policy, so the exit button takes the rest of the
            // row. A text 50 px wide gives a minimum of 50 + 20 + 56 = 126 px.
            lunch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            // The style's padding is not in the hint: room for the icon, the text and both paddings.
            lunch->setMinimumWidth(lunch->fontMetrics().horizontalAdvance(lunch->text()) + 20 + 56);
            line->addWidget(lunch);
            column->addLayout(line);
            break;
        }
        case PunchState::out:
            column->addWidget(add(QStringLiteral("Registrar entrada"), QStringLiteral("login"), true, m_actions.punch));
            break;
        }
    }
    m_actionsSlot->addWidget(m_actionsBox);
    m_actionsBox->show();
    // A status that arrives during a punch must not bring enabled buttons.
    setBusy(m_busy);
}

} // namespace oravela

#include "moc_punch_clock_card.cpp"
