/*
 * Builds the action buttons of the post-visit cards in two forms, a wide row that flows onto
 * further lines and a narrow single line. Both forms are created up front with their own buttons
 * but the same callbacks, and resizeEvent merely switches which one is visible. In the narrow line
 * the main button gives up its width first and has its label cut to fit. Busy and signed states
 * are fixed at construction, so a change of state needs a new widget.
 */
#include "features/post_visit/widgets/post_visit_action_rows.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Finishes a button made by one of the kit's factories and returns it for adding to a layout. The
// icon colour depends on the button's "variant" property: white on filled, the accent's container
// colour on tonal, sage on the rest.
QPushButton* postVisitButton(
    QPushButton* button, const QString& icon, bool enabled, std::function<void()> run, QWidget* owner)
{
    // The icon takes the label's colour of the button's kind.
    const QString variant = button->property("variant").toString();
    if (!icon.isEmpty())
        button->setIcon(themedIcon(icon,
            variant == u"filled"      ? QColor(Qt::white)
                : variant == u"tonal" ? currentAccent().onSecondaryContainer
                                      : appColors().sage700));
    button->setEnabled(enabled);
    // An empty callback is not connected, since calling an empty std::function throws. With
    // `owner` as context, the connection ends when the owner is destroyed.
    if (run)
        QObject::connect(button, &QPushButton::clicked, owner, std::move(run));
    return button;
}

// Lets a button of a narrow row give way to its neighbours: it may grow narrower than its label, which it then
// cuts with an ellipsis (the whole label stays in its tooltip).
class ShrinkingLabel final : public QObject
{
public:
    // Owned by the button through the QObject parent, so it can be created without keeping a
    // pointer and goes away with the button.
    ShrinkingLabel(QPushButton* button)
        : QObject(button)
        , m_button(button)
        , m_label(button->text())
    {
        // With Ignored the layout disregards the label's width, so cutting the text on a resize
        // does not make the layout ask for another width.
        button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
        button->setToolTip(m_label);
        button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_button && event->type() == QEvent::Resize) {
            // Always cuts from the full m_label, so the text grows back when the button widens. A
            // button 120 px wide with a 16 px icon leaves 64 px for the text; a negative result is
            // raised to 0.
            const int room = m_button->width() - (m_button->icon().isNull() ? 0 : m_button->iconSize().width()) - 40;
            m_button->setText(m_button->fontMetrics().elidedText(m_label, Qt::ElideRight, std::max(room, 0)));
        }
        // The event is only observed; the button still has to handle its own resize.
        return false;
    }

private:
    QPushButton* m_button;
    QString m_label;
};

} // namespace

// Without a primary action just the wide form is used; without an open label that button is left
// out. The callbacks are copied rather than moved, as the wide and the narrow button both need
// them.
PostVisitCardActions::PostVisitCardActions(
    std::optional<Primary> primary, QString openLabel, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* wide = new QWidget(this);
    auto* flow = new FlowLayout(wide, 8, 4);
    auto* narrow = new QWidget(this);
    auto* line = new QHBoxLayout(narrow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    if (primary) {
        flow->addWidget(postVisitButton(
            makeTonalButton(primary->label, wide), primary->icon, primary->enabled, primary->run, this));
        QPushButton* narrowPrimary = postVisitButton(
            makeTonalButton(primary->label, narrow), primary->icon, primary->enabled, primary->run, this);
        new ShrinkingLabel(narrowPrimary);
        line->addWidget(narrowPrimary, 1);
    }
    if (!openLabel.isEmpty()) {
        flow->addWidget(postVisitButton(makeOutlinedButton(openLabel, wide), {}, true, onOpen, this));
        line->addWidget(postVisitButton(makeTextButton(openLabel, narrow), {}, true, onOpen, this));
    }
    column->addWidget(wide);
    column->addWidget(narrow);
    // The wide form is the starting one until the first resize tells the real width.
    narrow->hide();
    m_wide = wide;
    m_narrow = narrow;
    m_narrowLayout = primary.has_value();
}

void PostVisitCardActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width exactly at the limit still counts as wide.
    const bool narrow = m_narrowLayout && event->size().width() < postVisitNarrowBelow;
    m_narrow->setVisible(narrow);
    m_wide->setVisible(!narrow);
}

// A signed prescription offers at most the link to its history and gets neither the wide nor the
// narrow row; the code that uses m_narrow has to allow for that.
PostVisitPrescriptionActions::PostVisitPrescriptionActions(bool isSigned, bool busy, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("prescriptionActions"));
    auto* column = new QHBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (isSigned) {
        if (m_actions.openHistory)
            column->addWidget(postVisitButton(makeTextButton(QStringLiteral("Ver no Histórico"), this), {}, true,
                                  m_actions.openHistory, this),
                0, Qt::AlignLeft);
        column->addStretch();
        return;
    }
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    m_wide = wideRow(busy);
    m_narrow = narrowRow(busy);
    m_narrow->hide();
    rows->addWidget(m_wide);
    rows->addWidget(m_narrow);
    column->addLayout(rows, 1);
}

QWidget* PostVisitPrescriptionActions::wideRow(bool busy)
{
    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(row, 8, 4);
    flow->addWidget(postVisitButton(makeOutlinedButton(QStringLiteral("Abrir e editar"), row), QStringLiteral("edit"),
        !busy, m_actions.edit, this));
    flow->addWidget(postVisitButton(makeTonalButton(QStringLiteral("Assinar e enviar"), row), QStringLiteral("draw"),
        !busy, m_actions.signAndSend, this));
    flow->addWidget(postVisitButton(
        makeTextButton(QStringLiteral("Excluir"), row), QStringLiteral("delete"), !busy, m_actions.remove, this));
    // Stays enabled while busy, unlike the buttons that change the prescription.
    if (m_actions.openHistory)
        flow->addWidget(postVisitButton(
            makeTextButton(QStringLiteral("Ver no Histórico"), row), {}, true, m_actions.openHistory, this));
    return row;
}

// Keeps signing and editing in sight and moves deleting, and the history where there is one, into
// a menu behind the last button.
QWidget* PostVisitPrescriptionActions::narrowRow(bool busy)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    m_narrowSign = postVisitButton(makeTonalButton(QStringLiteral("Assinar e enviar"), row), QStringLiteral("draw"),
        !busy, m_actions.signAndSend, this);
    // It gives way to the other two and cuts its label instead of pushing them out of the card.
    m_narrowSign->setSizePolicy(QSizePolicy::Ignored, m_narrowSign->sizePolicy().verticalPolicy());
    m_narrowSign->setToolTip(QStringLiteral("Assinar e enviar"));
    // This widget filters the button's events itself, and eventFilter recognises the button by
    // m_narrowSign, which is therefore set first.
    m_narrowSign->installEventFilter(this);
    line->addWidget(m_narrowSign, 1);
    line->addWidget(postVisitButton(makeTextButton(QStringLiteral("Editar"), row), {}, !busy, m_actions.edit, this));
    auto* more = new AppIconButton(AppIconKind::remove, QStringLiteral("Mais ações"), row);
    more->setIconName(QStringLiteral("more_vert"));
    connect(more, &QAbstractButton::clicked, this, [this, more, busy] {
        // A new menu is built on each click and deletes itself on closing. It lives on the heap
        // because popup() returns at once, while the menu is still open.
        auto* menu = new QMenu(more);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (m_actions.openHistory)
            connect(
                menu->addAction(QStringLiteral("Ver no Histórico")), &QAction::triggered, this, m_actions.openHistory);
        QAction* remove = menu->addAction(QStringLiteral("Excluir"));
        remove->setEnabled(!busy);
        connect(remove, &QAction::triggered, this, m_actions.remove);
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    line->addWidget(more);
    return row;
}

bool PostVisitPrescriptionActions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_narrowSign && event->type() == QEvent::Resize)
        elideNarrowSign();
    // Passes the resize on, so the button still lays itself out.
    return QWidget::eventFilter(watched, event);
}

// Starts from the full label each time, so a widened button shows all of it again; a width too
// small for the icon and the 40 px leaves 0 for the text.
void PostVisitPrescriptionActions::elideNarrowSign()
{
    const QString label = QStringLiteral("Assinar e enviar");
    const int room = m_narrowSign->width() - m_narrowSign->iconSize().width() - 40;
    m_narrowSign->setText(m_narrowSign->fontMetrics().elidedText(label, Qt::ElideRight, std::max(room, 0)));
}

// isHidden() looks at this row's own flag, so the answer also holds while the window around it is
// not shown yet, when isVisible() would be false.
bool PostVisitPrescriptionActions::isNarrow() const { return m_narrow && !m_narrow->isHidden(); }

void PostVisitPrescriptionActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A signed prescription has no rows to switch.
    if (!m_narrow)
        return;
    const bool narrow = event->size().width() < postVisitNarrowBelow;
    m_narrow->setVisible(narrow);
    m_wide->setVisible(!narrow);
}

} // namespace oravela

#include "moc_post_visit_action_rows.cpp"
