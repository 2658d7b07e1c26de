/*
 * Lays out the three buttons that act on a running collection and passes their clicks to the
 * callbacks in Inputs. Labels, icons and enabled state are fixed in the constructor from `paused`
 * and `busy`. Only the text of the advance button changes later, cut to the width at hand on each
 * resize.
 */
#include "features/payment_account/widgets/charge_dunning_actions.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace oravela {

namespace {

// The full text is kept apart from the button, since elision starts from it each time; cutting the
// button's own text would never let it grow back.
const QString advanceLabel = QStringLiteral("Antecipar a próxima ação");

} // namespace

ChargeDunningActions::ChargeDunningActions(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_advance(makeTonalButton(advanceLabel, this))
    , m_pause(new AppIconButton(
          AppIconKind::stop, m_inputs.paused ? QStringLiteral("Retomar") : QStringLiteral("Pausar"), this, 20, 40))
    , m_open(new AppIconButton(AppIconKind::openInNew, QStringLiteral("Ver em Recebimentos"), this, 20, 40))
{
    setObjectName(QStringLiteral("chargeDunningActions"));
    const AppColorsExt& colors = appColors();
    m_advance->setObjectName(QStringLiteral("dunningAdvance"));
    m_advance->setIcon(themedIcon(u"fast_forward", colors.sage700));
    m_advance->setToolTip(advanceLabel);
    m_advance->setMinimumWidth(48);
    // With Ignored the text's width no longer counts as a wish, so the row can shrink down to the
    // minimum of 48 and the label is cut to fit.
    m_advance->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A paused collection cannot be advanced but can be resumed, so the pause button below depends
    // on `busy` alone.
    m_advance->setEnabled(!m_inputs.busy && !m_inputs.paused);
    connect(m_advance, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a callback left unset makes the click do
        // nothing.
        if (m_inputs.onAdvance)
            m_inputs.onAdvance();
    });

    m_pause->setObjectName(QStringLiteral("dunningPause"));
    m_pause->setIconName(m_inputs.paused ? QStringLiteral("play_arrow") : QStringLiteral("pause"));
    m_pause->setOutlined(true);
    m_pause->setEnabled(!m_inputs.busy);
    connect(m_pause, &QAbstractButton::clicked, this, [this] {
        if (m_inputs.onTogglePause)
            m_inputs.onTogglePause();
    });

    m_open->setObjectName(QStringLiteral("dunningOpen"));
    connect(m_open, &QAbstractButton::clicked, this, [this] {
        if (m_inputs.onOpenInReceipts)
            m_inputs.onOpenInReceipts();
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_advance, 1);
    row->addWidget(m_pause);
    row->addWidget(m_open);
}

void ChargeDunningActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideAdvanceLabel();
}

void ChargeDunningActions::elideAdvanceLabel()
{
    // A button 200 wide with an icon of 16 leaves 136 for the text. At the minimum of 48 the
    // result is -16, which is raised to 0.
    const int room = m_advance->width() - m_advance->iconSize().width() - 48;
    m_advance->setText(m_advance->fontMetrics().elidedText(advanceLabel, Qt::ElideRight, std::max(room, 0)));
}

} // namespace oravela

#include "moc_charge_dunning_actions.cpp"
