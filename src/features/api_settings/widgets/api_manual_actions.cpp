/*
 * Builds the same three actions twice, as a wrapping row and as a compact column, and shows one of
 * the two according to the widget's width. The constructor creates both layouts and makes a first
 * choice; later resizes choose again through arrange. Buttons in both layouts call the same stored
 * callbacks, so switching layout never changes what a click does. An event filter on the compact
 * layout's open button shortens its label as that button shrinks.
 */
#include "features/api_settings/widgets/api_manual_actions.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The resize filter elides from this full text, not from what the button currently shows, so the
// label grows back when room returns.
const QString openLabel = QStringLiteral("Abrir manual");
// The button's padding and the gap between icon and text.
constexpr int buttonChrome = 40;

QPushButton* withIcon(QPushButton* button, const char* icon, const QColor& color)
{
    button->setIcon(themedIcon(QString::fromLatin1(icon), color));
    return button;
}

} // namespace

// All three actions must be callable: the click handlers invoke them unchecked, and an empty
// std::function throws.
ApiManualActions::ApiManualActions(Action openManual, Action downloadOpenApi, Action copyLink, QWidget* parent)
    : QWidget(parent)
    , m_openManual(std::move(openManual))
    , m_downloadOpenApi(std::move(downloadOpenApi))
    , m_copyLink(std::move(copyLink))
    , m_wide(nullptr)
    , m_narrow(nullptr)
{
    setObjectName(QStringLiteral("apiManualActions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_wide = wideRow();
    m_narrow = narrowColumn();
    column->addWidget(m_wide);
    column->addWidget(m_narrow);
    setMinimumWidth(0);
    // Without this first choice both layouts would count as shown until a resize event arrives.
    arrange(width());
}

// Asks isHidden rather than isVisible, which would be false for both layouts while the window
// itself is not on screen.
bool ApiManualActions::isWide() const { return !m_wide->isHidden(); }

void ApiManualActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

// The narrow "Abrir manual" stays on one line: where the button is narrower than it, it ends with "…".
bool ApiManualActions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_narrowOpen && event->type() == QEvent::Resize) {
        const int room = m_narrowOpen->width() - m_narrowOpen->iconSize().width() - buttonChrome;
        // With a 16 px icon, a 120 px button leaves 120 - 16 - 40 = 64 px for text. Below 56 px
        // the result would be negative, hence the clamp to 0. The button's width policy ignores
        // its size hint, so changing the text here does not trigger another resize.
        m_narrowOpen->setText(m_narrowOpen->fontMetrics().elidedText(openLabel, Qt::ElideRight, std::max(room, 0)));
    }
    return QWidget::eventFilter(watched, event);
}

void ApiManualActions::arrange(int width)
{
    // The limit is inclusive: 560 gives the row, 559 the column.
    const bool wide = width >= wideWidth;
    m_wide->setVisible(wide);
    m_narrow->setVisible(!wide);
}

QWidget* ApiManualActions::wideRow()
{
    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    QPushButton* open = withIcon(makeFilledButton(openLabel, row), "open_in_new", Qt::white);
    QPushButton* download = withIcon(
        makeOutlinedButton(QStringLiteral("Baixar arquivo para o TI (OpenAPI)"), row), "download", appColors().inkSoft);
    QPushButton* copy = withIcon(makeTextButton(QStringLiteral("Copiar link"), row), "link", appColors().inkSoft);
    for (QPushButton* button : { open, download, copy })
        flow->addWidget(button);
    connect(open, &QPushButton::clicked, this, [this] { m_openManual(); });
    connect(download, &QPushButton::clicked, this, [this] { m_downloadOpenApi(); });
    connect(copy, &QPushButton::clicked, this, [this] { m_copyLink(); });
    return row;
}

QWidget* ApiManualActions::narrowColumn()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* first = new QHBoxLayout;
    QPushButton* open = withIcon(makeFilledButton(openLabel, box), "open_in_new", Qt::white);
    // Takes the free width and gives way first.
    open->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The Ignored policy alone would let the button shrink to nothing; this is its floor.
    open->setMinimumWidth(80);
    // Keeps the full label reachable when the visible one is elided.
    open->setToolTip(openLabel);
    open->installEventFilter(this);
    m_narrowOpen = open;
    QPushButton* copy = withIcon(makeTextButton(QStringLiteral("Copiar link"), box), "link", appColors().inkSoft);
    first->addWidget(open, 1);
    first->addWidget(copy);
    column->addLayout(first);
    QPushButton* download
        = withIcon(makeTextButton(QStringLiteral("Baixar arquivo OpenAPI (TI)"), box), "download", appColors().inkSoft);
    column->addWidget(download, 0, Qt::AlignLeft);
    connect(open, &QPushButton::clicked, this, [this] { m_openManual(); });
    connect(download, &QPushButton::clicked, this, [this] { m_downloadOpenApi(); });
    connect(copy, &QPushButton::clicked, this, [this] { m_copyLink(); });
    return box;
}

} // namespace oravela

#include "moc_api_manual_actions.cpp"
