/*
 * Shows one waiting document as a widget, with its texts beside or above its actions depending on
 * the width. Both sets of actions are built once in the constructor and share the same callbacks;
 * resizeEvent only swaps which set is visible and turns the layout. The visibility of the wide set
 * is itself the record of the current mode, so there is no separate flag to keep in step.
 */
#include "features/device_connectors/widgets/pending_exam_tile.h"

#include "core/desktop/service_link.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/device_connectors/models/device_connector_display.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>

namespace oravela {

PendingExamTile::PendingExamTile(const QJsonObject& deviceImport, const ClinicClock& clock,
    std::function<void()> choosePatient, std::function<void()> discard, QWidget* parent)
    : QWidget(parent)
    , m_download(deviceImport.value(u"download_url").toString())
    , m_choose(std::move(choosePatient))
    , m_discard(std::move(discard))
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_wide(nullptr)
    , m_narrow(nullptr)
{
    setObjectName(QStringLiteral("pendingExamTile"));
    m_layout->setContentsMargins(0, 6, 0, 6);
    m_layout->setSpacing(8);
    auto* texts = new QWidget(this);
    texts->setMinimumWidth(200);
    texts->setMaximumWidth(560);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(makeWrappedLabel(DeviceConnectorDisplay::importTitle(deviceImport, clock), texts));
    column->addWidget(makeWrappedLabel(
        DeviceConnectorDisplay::hintLine(deviceImport).value_or(QStringLiteral("Sem dados do paciente no documento.")),
        texts, "caption"));
    m_layout->addWidget(texts, 1);
    // Both builders read m_download to decide whether to offer the document, so it must be set
    // before they run.
    m_wide = wideActions();
    m_narrow = narrowActions();
    m_layout->addWidget(m_wide, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_narrow);
    // The tile starts in the wide form, matching the left-to-right layout; the first resize below
    // the limit corrects both.
    m_narrow->hide();
}

// Asks isHidden() rather than isVisible(): a child of a tile not yet shown is not visible, yet it
// is not hidden either, so the mode reads correctly before the tile appears.
bool PendingExamTile::isWide() const { return !m_wide->isHidden(); }

void PendingExamTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideWidth;
    // Work is done only when the limit is crossed. With wideWidth at 420, going from 500 to 420
    // changes nothing, and 419 switches to the narrow form. Leaving early also stops the relayout
    // caused by a switch from repeating it.
    if (wide == isWide())
        return;
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_wide->setVisible(wide);
    m_narrow->setVisible(!wide);
}

void PendingExamTile::openDocument() const { openServiceLink(m_download); }

QWidget* PendingExamTile::wideActions()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The leading stretch pushes the buttons to the right edge; the narrow row puts its stretch
    // last to keep them left.
    row->addStretch(1);
    if (!m_download.isEmpty()) {
        auto* view = makeTextButton(QStringLiteral("Ver"), box);
        view->setIcon(themedIcon(u"visibility", appColors().inkSoft));
        connect(view, &QPushButton::clicked, this, &PendingExamTile::openDocument);
        row->addWidget(view);
    }
    auto* discard = makeTextButton(QStringLiteral("Descartar"), box);
    // The callback is looked up in the member at click time and called unchecked, so the tile must
    // be given a callable one.
    connect(discard, &QPushButton::clicked, this, [this] { m_discard(); });
    row->addWidget(discard);
    auto* choose = makeFilledButton(QStringLiteral("Escolher paciente"), box);
    choose->setIcon(themedIcon(u"person_search", Qt::white));
    connect(choose, &QPushButton::clicked, this, [this] { m_choose(); });
    row->addWidget(choose);
    return box;
}

QWidget* PendingExamTile::narrowActions()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* choose = makeFilledButton(QStringLiteral("Escolher paciente"), box);
    choose->setIcon(themedIcon(u"person_search", Qt::white));
    connect(choose, &QPushButton::clicked, this, [this] { m_choose(); });
    row->addWidget(choose);
    auto* more = makeTextButton(QString(), box);
    more->setIcon(themedIcon(u"more_vert", appColors().inkSoft));
    more->setToolTip(QString::fromUtf8("Mais ações"));
    // Built once and reused for each click; as a child of the button it is deleted along with it.
    auto* menu = new QMenu(more);
    // Follows the same condition as the wide row, so both forms offer the same actions for a
    // document.
    if (!m_download.isEmpty())
        menu->addAction(QStringLiteral("Ver documento"), this, &PendingExamTile::openDocument);
    menu->addAction(QStringLiteral("Descartar"), this, [this] { m_discard(); });
    // Not exec(): the page goes on while the menu is open.
    connect(
        more, &QPushButton::clicked, menu, [more, menu] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    row->addWidget(more);
    row->addStretch(1);
    return box;
}

} // namespace oravela

#include "moc_pending_exam_tile.cpp"
