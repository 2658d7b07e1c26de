/*
 * Builds all rows of the update card once, then lets refresh show or hide them to match the
 * controller's state. Each change of the controller runs refresh, which ends by emitting
 * contentChanged so that the owner can fit the card to its new height. The buttons start work on
 * the controller and ignore its outcome, since the result comes back as another state change. The
 * card does not place or hide itself: closing it just calls the function handed to the
 * constructor.
 */
#include "features/update/update_banner.h"

#include "core/async/while_alive.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/update/update_controller.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace oravela {

namespace {

// One step is a tenth of a percent. The card is at most 360 wide, so a step is narrower than a
// pixel and the bar moves smoothly.
constexpr int updateBannerProgressSteps = 1000;

// Gives the line that tells the user what the installation is waiting for; with no hold it is
// empty, and refresh hides the label.
QString updateBannerHoldText(RestartHold hold)
{
    switch (hold) {
    case RestartHold::recording:
        return QStringLiteral("A instalação começa quando a gravação da consulta terminar.");
    case RestartHold::declined:
        return QStringLiteral("Salve o que estiver aberto e reinicie quando quiser.");
    case RestartHold::none:
        break;
    }
    return {};
}

} // namespace

UpdateBanner::UpdateBanner(UpdateController& controller, std::function<void()> dismiss, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("updateBanner"));
    setProperty("appCard", true);
    setMaximumWidth(maximumWidth);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    // Needs the column to be installed already, because it adds its row through layout(), and
    // creates m_dismiss, which the connection below uses.
    buildTitleRow();
    // The function is moved into the connection and lives as long as it does. It is called without
    // a check, so the caller must pass a non-empty one.
    connect(m_dismiss, &QAbstractButton::clicked, this, [dismiss = std::move(dismiss)] { dismiss(); });

    m_line = new QLabel(this);
    m_line->setWordWrap(true);
    column->addWidget(m_line);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    m_percent = new QLabel(this);
    m_percent->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(m_percent);

    m_installing = new QWidget(this);
    auto* installingRow = new QHBoxLayout(m_installing);
    installingRow->setContentsMargins(0, 0, 0, 0);
    installingRow->addWidget(new BusySpinner(16, currentAccent().primary, m_installing));
    installingRow->addWidget(new QLabel(QStringLiteral("Instalando e reiniciando…"), m_installing), 1);
    column->addWidget(m_installing);
    m_holdText = new QLabel(this);
    m_holdText->setWordWrap(true);
    m_holdText->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(m_holdText);

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    m_restart = makeFilledButton(QStringLiteral("Reiniciar e instalar"), this);
    actions->addWidget(m_restart);
    m_download = makeFilledButton(QStringLiteral("Baixar e instalar"), this);
    m_download->setIcon(themedIcon(u"download", appColors().surface));
    actions->addWidget(m_download);
    column->addLayout(actions);
    connect(
        m_download, &QPushButton::clicked, this, [this] { whileAlive(this, m_controller.downloadAndApply(), [] {}); });
    connect(m_restart, &QPushButton::clicked, this, [this] { whileAlive(this, m_controller.restartNow(), [] {}); });

    connect(&m_controller, &Notifier::changed, this, &UpdateBanner::refresh);
    // Sets the first visibility of the rows. Nobody can be connected to contentChanged yet, so
    // whoever creates the banner has to place it once afterwards.
    refresh();
}

void UpdateBanner::buildTitleRow()
{
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(themedIcon(u"system_update", currentAccent().primary).pixmap(20, 20));
    row->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Atualização disponível"), this);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title, 1);
    m_dismiss = new AppIconButton(AppIconKind::close, QStringLiteral("Dispensar"), this, 16, 28);
    row->addWidget(m_dismiss);
    // The cast holds because the constructor gives this widget a QVBoxLayout before calling here.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

bool UpdateBanner::hasContent() const { return m_controller.state().hasUpdate(); }

void UpdateBanner::refresh()
{
    const UpdateState& state = m_controller.state();
    // Without an available release the line keeps the text it had.
    if (state.available) {
        m_line->setText(QStringLiteral("A versão %1 está pronta para instalar.").arg(state.available->version));
    }
    const bool busy = state.isBusy();
    const bool declined = state.stage == UpdateStage::readyToApply && state.hold == RestartHold::declined;
    const bool downloading = state.stage == UpdateStage::downloading;
    m_dismiss->setVisible(!busy);
    m_progress->setVisible(downloading);
    m_percent->setVisible(downloading);
    // The spinner is for a busy stage, other than the download, that nothing holds back. With a
    // hold of recording it gives way to the hold text below.
    m_installing->setVisible(busy && !downloading && state.hold == RestartHold::none);
    m_holdText->setText(updateBannerHoldText(state.hold));
    m_holdText->setVisible(busy && state.hold != RestartHold::none);
    m_download->setVisible(!busy);
    m_restart->setVisible(declined);
    if (downloading)
        refreshProgress();
    // Emitted on each refresh, even if no row changed, because showing, hiding or rewrapping a row
    // can change the height the card needs.
    Q_EMIT contentChanged();
}

void UpdateBanner::refreshProgress()
{
    const double progress = m_controller.state().downloadProgress;
    // Until the first progress arrives the range is 0 to 0, which Qt draws as a moving busy bar.
    // After that 0.4567 sets step 457 of 1000 and the text 46%. The range is set before the value,
    // as QProgressBar ignores 457 while it still has its default range of 0 to 100.
    if (progress > 0) {
        m_progress->setRange(0, updateBannerProgressSteps);
        m_progress->setValue(int(std::lround(progress * updateBannerProgressSteps)));
    } else {
        m_progress->setRange(0, 0);
    }
    m_percent->setText(QStringLiteral("Baixando… %1%").arg(std::lround(progress * 100)));
}

} // namespace oravela

#include "moc_update_banner.cpp"
