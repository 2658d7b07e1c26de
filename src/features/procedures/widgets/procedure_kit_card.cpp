/*
 * Draws a composition line for a kit as a card whose header opens and closes the list of what the
 * kit is made of. The state that must outlive a redraw (open, loading, failed, the components)
 * sits in a shared ProcedureKitCardMemory, and the widgets are rebuilt from it. A click reaches
 * toggle(), which flips the state, redraws through showContent() and starts load() when nothing
 * has been read yet. load() is a coroutine that writes its result to the memory and then redraws
 * the card registered there, which need not be the one that began the read. Separately, resizing
 * moves the line's controls beside or under the title.
 */
#include "features/procedures/widgets/procedure_kit_card.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/procedures/models/composition_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Below this width the controls go under the title.
constexpr int kitCardWideFrom = 320;

} // namespace

// memory must not be null: it is used here and in each redraw. actions may be null; otherwise the
// card becomes its parent and so owns it. When memory was left open by a replaced card, the new
// card starts open, with the components already read or the progress bar of a read still running.
ProcedureKitCard::ProcedureKitCard(QString name, QString summary, double quantity, Loader loader, QWidget* actions,
    std::shared_ptr<ProcedureKitCardMemory> memory, QWidget* parent)
    : QWidget(parent)
    , m_quantity(quantity)
    , m_loader(std::move(loader))
    , m_actions(actions)
    , m_memory(std::move(memory))
{
    setObjectName(QStringLiteral("procedureKitCard"));
    // The newest card takes over the memory, so a read begun by an older card reports here. Being
    // a QPointer, it turns null by itself when the card is destroyed.
    m_memory->shownBy = this;
    // With a fixed vertical policy the height follows the size hint, so the card grows and shrinks
    // with its content and takes no spare room from the page.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // The card's surface is painted under the children: room for its shadow and padding.
    const QMargins shadow = AppSurfaceCard::shadowMargins;
    column->setContentsMargins(shadow.left() + 12, shadow.top() + 8, shadow.right() + 12, shadow.bottom() + 8);
    column->setSpacing(4);
    m_top = new QHBoxLayout;
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("procedureKitHeader"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    auto* title = new ElidedLabel(name, header);
    title->setObjectName(QStringLiteral("procedureKitName"));
    title->setColor(appColors().ink);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new AppBadge(QStringLiteral("KIT"), BadgeTone::sage, {}, header));
    m_expand = new AppIconButton(AppIconKind::expandMore, QStringLiteral("Ver conteúdo do kit"), header);
    m_expand->setObjectName(QStringLiteral("procedureKitToggle"));
    m_expand->setIconColor(currentAccent().primary);
    connect(m_expand, &QAbstractButton::clicked, this, &ProcedureKitCard::toggle);
    titleRow->addWidget(m_expand);
    headerColumn->addLayout(titleRow);
    auto* line = new ElidedLabel(summary, header);
    line->setObjectName(QStringLiteral("procedureKitSummary"));
    line->setColor(appColors().inkMuted);
    QFont small = line->font();
    small.setPixelSize(12);
    line->setFont(small);
    headerColumn->addWidget(line);
    header->setCursor(Qt::PointingHandCursor);
    // The header is a plain QWidget without a clicked signal, so eventFilter() catches its mouse
    // releases.
    header->installEventFilter(this);
    m_header = header;
    m_top->addWidget(header, 1);
    column->addLayout(m_top);
    // Stays empty while the card is wide; placeActions() moves the controls here when it gets
    // narrow.
    m_under = new QVBoxLayout;
    column->addLayout(m_under);
    if (m_actions) {
        m_actions->setParent(this);
        // The controls must start in this row to agree with m_wide, which starts as true.
        m_top->addWidget(m_actions);
    }
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("procedureKitContent"));
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(12, 4, 0, 4);
    column->addWidget(m_content);
    showContent();
}

// Opening starts a read only when no components are held and none is running. So reopening after a
// failure tries again, while reopening after a successful read, even of an empty list, asks
// nothing.
void ProcedureKitCard::toggle()
{
    m_memory->expanded = !m_memory->expanded;
    // On a first opening this builds the failure text, but load() replaces it with the progress
    // bar before control returns to the event loop, so it is not painted.
    showContent();
    if (m_memory->expanded && !m_memory->components && !m_memory->loading)
        load();
}

// Ends on whichever card shows the line by then: the page may have been redrawn meanwhile.
QCoro::Task<> ProcedureKitCard::load()
{
    // The coroutine keeps its own reference because this card may be gone once the co_await
    // resumes. From there on only memory may be used, no member of the card.
    const std::shared_ptr<ProcedureKitCardMemory> memory = m_memory;
    // Set before the redraw so that the progress bar shows. The flag is shared, so a card that
    // replaces this one does not start a second read.
    memory->loading = true;
    memory->failed = false;
    showContent();
    try {
        auto task = m_loader();
        JsonList components = co_await std::move(task);
        memory->components = std::move(components);
    } catch (...) {
        // The card says so and offers to try again; no notice.
        memory->failed = true;
    }
    // Cleared on success and on failure alike; left set, the bar would stay and toggle() would
    // never read again.
    memory->loading = false;
    // Null when no card shows the line any more; the result then waits in the memory for the next
    // card.
    if (memory->shownBy)
        memory->shownBy->showContent();
}

// Rebuilds the content from m_memory, testing closed, loading, failed or unread, empty and filled
// in that order. Loading has to come before unread: during a first read components is still unset,
// and the failure text would show instead of the bar.
void ProcedureKitCard::showContent()
{
    m_expand->setIconName(m_memory->expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    m_expand->setToolTip(
        m_memory->expanded ? QStringLiteral("Ocultar conteúdo do kit") : QStringLiteral("Ver conteúdo do kit"));
    while (QLayoutItem* item = m_contentColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop, so the old widget is hidden now to keep it
            // from showing among the new ones. Deleting at once would destroy the retry button
            // inside its own clicked signal.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, which is separate from its widget and must be freed
        // here.
        delete item;
    }
    m_content->setVisible(m_memory->expanded);
    if (!m_memory->expanded)
        return;
    m_contentColumn->addWidget(new DividerLine(m_content));
    if (m_memory->loading) {
        m_contentColumn->addWidget(
            makeWrappedLabel(QStringLiteral("Carregando conteúdo do kit..."), m_content, "caption"));
        auto* bar = new QProgressBar(m_content);
        // An empty range makes the bar a busy indicator, as the read reports no progress.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumHeight(4);
        m_contentColumn->addWidget(bar);
        return;
    }
    if (m_memory->failed || !m_memory->components) {
        m_contentColumn->addWidget(
            makeWrappedLabel(QStringLiteral("Não foi possível carregar o conteúdo do kit."), m_content, "danger"));
        auto* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_content);
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        m_contentColumn->addWidget(retry, 0, Qt::AlignLeft);
        return;
    }
    if (m_memory->components->isEmpty()) {
        m_contentColumn->addWidget(
            makeWrappedLabel(QStringLiteral("Este kit ainda não tem composição cadastrada."), m_content, "muted"));
        return;
    }
    m_contentColumn->addWidget(makeWrappedLabel(QStringLiteral("Composição cadastrada do kit"), m_content, "caption"));
    for (const KitComponentLine& component : kitComponentLines(*m_memory->components, m_quantity)) {
        auto* row = new QWidget(m_content);
        row->setObjectName(QStringLiteral("procedureKitComponent"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(makeWrappedLabel(component.name, row), 1);
        // A component without a per-kit figure shows its name alone; the figure for this activity
        // is left out with it.
        if (!component.perKit.isEmpty()) {
            for (const QString& text : { component.perKit, component.thisActivity }) {
                auto* figure = makeWrappedLabel(text, row, "muted");
                figure->setWordWrap(false);
                line->addWidget(figure);
            }
        }
        m_contentColumn->addWidget(row);
    }
}

// Only a left-button release on the header is consumed. The expand button accepts its own clicks,
// so one click does not toggle twice.
bool ProcedureKitCard::eventFilter(QObject* watched, QEvent* event)
{
    // The whole header opens and closes the card.
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ProcedureKitCard::placeActions()
{
    // At 300 px wide is false while m_wide starts true, so the controls move under the title.
    // Growing to 310 changes nothing; at 320 they move back.
    const bool wide = width() >= kitCardWideFrom;
    if (!m_actions || wide == m_wide)
        return;
    m_wide = wide;
    // Removing from both rows is harmless, since a layout ignores a widget it does not hold.
    m_top->removeWidget(m_actions);
    m_under->removeWidget(m_actions);
    if (wide)
        m_top->addWidget(m_actions);
    else
        m_under->addWidget(m_actions, 0, Qt::AlignRight);
}

void ProcedureKitCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRestingSurfaceCard(painter, rect(), devicePixelRatioF());
}

void ProcedureKitCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeActions();
}

} // namespace oravela

#include "moc_procedure_kit_card.cpp"
