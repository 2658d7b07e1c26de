/*
 * Runs the side panels of a record page: a rail of two handles and at most one open panel, all
 * children of the page. setOffered() decides which handles exist for the user and stores the
 * record; a click on a handle goes through toggle(), which opens, switches or closes and then
 * places the widgets. m_current names the open panel, and open() and close() keep it in step with
 * the handles' arrows. The navigation sidebar is collapsed while a panel is open and afterwards
 * returned to its earlier state.
 */
#include "features/medical_records/widgets/record_side_panels.h"

#include "core/navigation/sidebar_collapsed_notifier.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/medical_records/widgets/record_scroll_area.h"
#include "features/medical_records/widgets/record_side_handle.h"

#include <QGraphicsDropShadowEffect>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

int sidePanelWidth(MedicalRecordSidePanel panel) { return panel == MedicalRecordSidePanel::staffNotes ? 380 : 340; }

} // namespace

RecordSidePanels::RecordSidePanels(QWidget* page, std::map<MedicalRecordSidePanel, MedicalRecordPanelBuilder> builders)
    : QObject(page)
    , m_page(page)
    , m_builders(std::move(builders))
{
    m_rail = new QWidget(page);
    m_rail->setObjectName(QStringLiteral("recordSideRail"));
    auto* column = new QVBoxLayout(m_rail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_diary = new RecordSideHandle(QStringLiteral("diario"), QStringLiteral("Diário"), currentAccent().primary, m_rail);
    m_notes
        = new RecordSideHandle(QStringLiteral("notas"), QStringLiteral("Notas"), QColor::fromRgba(0xFFB7791F), m_rail);
    column->addWidget(m_diary);
    column->addWidget(m_notes);
    connect(m_diary, &QAbstractButton::clicked, this, [this] { toggle(MedicalRecordSidePanel::diary); });
    connect(m_notes, &QAbstractButton::clicked, this, [this] { toggle(MedicalRecordSidePanel::staffNotes); });
    // Everything starts hidden, so no panel can be toggled before setOffered() has supplied a
    // record.
    m_diary->hide();
    m_notes->hide();
    m_rail->hide();
}

RecordSidePanels::~RecordSidePanels() = default;

void RecordSidePanels::setOffered(bool diary, bool staffNotes, const MedicalRecordPanelContext& record)
{
    m_record = record;
    // A handle needs both the caller's consent and a builder. open() relies on this when it looks
    // the builder up with at(), which throws for a missing key.
    m_diary->setVisible(diary && m_builders.count(MedicalRecordSidePanel::diary));
    m_notes->setVisible(staffNotes && m_builders.count(MedicalRecordSidePanel::staffNotes));
    const int reserved = reservedWidth();
    m_rail->setVisible(hasRail());
    // An open panel that is no longer offered would have no handle left to close it.
    if (m_current && !isOffered(*m_current))
        close();
    place();
    if (reservedWidth() != reserved)
        Q_EMIT reservedWidthChanged();
}

// isHidden() tells whether the handle itself was hidden, whatever its parents are. isVisible()
// would be false for an offered handle while the page is not on screen.
bool RecordSidePanels::isOffered(MedicalRecordSidePanel panel) const { return !handleOf(panel)->isHidden(); }

bool RecordSidePanels::hasRail() const { return !m_diary->isHidden() || !m_notes->isHidden(); }

RecordSideHandle* RecordSidePanels::handleOf(MedicalRecordSidePanel panel) const
{
    return panel == MedicalRecordSidePanel::diary ? m_diary : m_notes;
}

void RecordSidePanels::toggle(MedicalRecordSidePanel panel)
{
    if (!isOffered(panel))
        return;
    if (m_current == panel) {
        close();
    } else {
        // The sidebar's state is saved just on the way from closed to open. When switching from
        // diary to notes the sidebar is already collapsed by us, and reading it again would lose
        // the state to return to.
        const bool wasClosed = !m_current;
        if (wasClosed) {
            SidebarCollapsedNotifier& sidebar = readProvider(sidebarCollapsedProvider);
            m_sidebarWasCollapsed = sidebar.isCollapsed();
            sidebar.setCollapsed(true);
        }
        open(panel);
    }
    // Geometry is settled before listeners hear of the change.
    place();
    Q_EMIT reservedWidthChanged();
}

void RecordSidePanels::open(MedicalRecordSidePanel panel)
{
    // Deletes the previous frame together with the scroll area and content it owns. The handles
    // live in the rail, outside the frame, so the one being clicked survives.
    delete m_panel;
    m_current = panel;
    auto* frame = new QWidget(m_page);
    frame->setObjectName(QStringLiteral("recordSidePanel"));
    // The notes frame paints the surface colour; the diary's frame is left unfilled.
    frame->setAutoFillBackground(panel == MedicalRecordSidePanel::staffNotes);
    QPalette surface = frame->palette();
    surface.setColor(QPalette::Window, appColors().surface);
    frame->setPalette(surface);
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    frame->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = makeRecordScrollArea(frame);
    // The builder gets the record as last stored by setOffered(), and the scroll area as parent.
    setRecordScrollContent(scroll, m_builders.at(panel)(m_record, scroll));
    column->addWidget(scroll);
    frame->show();
    m_panel = frame;
    m_diary->setOpen(panel == MedicalRecordSidePanel::diary);
    m_notes->setOpen(panel == MedicalRecordSidePanel::staffNotes);
}

void RecordSidePanels::close()
{
    delete m_panel;
    m_current.reset();
    m_diary->setOpen(false);
    m_notes->setOpen(false);
    // A sidebar that was already collapsed before the panel opened stays so.
    if (!m_sidebarWasCollapsed)
        readProvider(sidebarCollapsedProvider).setCollapsed(false);
}

int RecordSidePanels::panelWidth() const
{
    if (!m_panel || !m_current)
        return 0;
    const int rail = hasRail() ? RecordSideHandle::railWidth : 0;
    // Leaves room for a rail's width on both sides. With the rail shown, notes get 380 on a page
    // 1000 wide, but 400 - 52 = 348 on one 400 wide; the inner maximum keeps the result from going
    // negative.
    return std::min(sidePanelWidth(*m_current), std::max(0, m_page->width() - 2 * rail));
}

int RecordSidePanels::reservedWidth() const
{
    const int rail = hasRail() ? RecordSideHandle::railWidth : 0;
    const int panel = panelWidth();
    // The open case counts the rail itself and the equal gap right of the panel: 380 + 52 = 432
    // for notes.
    return panel > 0 ? panel + 2 * rail : rail;
}

void RecordSidePanels::place()
{
    // The open panel ends where the rail would stand alone; the rail then sits against the panel's left.
    const int rail = hasRail() ? RecordSideHandle::railWidth : 0;
    // On a page 1000 wide with notes open, left goes from 974 to 594 for the panel and to 568 for
    // the rail, which matches the 432 of reservedWidth().
    int left = m_page->width() - rail;
    if (m_panel && m_current) {
        const int width = panelWidth();
        left -= width;
        m_panel->setGeometry(left, 0, width, m_page->height());
        m_panel->raise();
        left -= rail;
    }
    if (hasRail()) {
        // The layout's hint leaves out a hidden handle, so the rail is centred on what it shows.
        const int height = m_rail->sizeHint().height();
        m_rail->setGeometry(left, (m_page->height() - height) / 2, RecordSideHandle::railWidth, height);
        m_rail->raise();
    }
}

} // namespace oravela

#include "moc_record_side_panels.cpp"
