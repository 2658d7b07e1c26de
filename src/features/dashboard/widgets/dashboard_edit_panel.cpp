/*
 * Builds the dashboard's edit-mode widgets around one DashboardLayoutNotifier, which they hold by
 * reference and which must outlive them. The panel and the empty-grid card each read the hidden
 * ids once, while being built, and pass that snapshot to the dialog when their button is clicked.
 * The dialog changes the layout through the notifier and closes. Going back to the default runs as
 * a coroutine, because it waits for the notifier and may fail.
 */
#include "features/dashboard/widgets/dashboard_edit_panel.h"

#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/dashboard/models/dashboard_card_id.h"
#include "features/dashboard/services/dashboard_layout_notifier.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The rows of the hidden cards as they were when the dialog opened.
class DashboardHiddenCardsDialog final : public AppFormDialog
{
public:
    // Fills the form with one row per id and puts the button for all of them among the actions.
    // The rows are not refreshed afterwards: each click changes the layout and closes the dialog,
    // so the list needs no update while open.
    DashboardHiddenCardsDialog(QWidget* context, DashboardLayoutNotifier& layout, const QStringList& hidden)
        : AppFormDialog(
            context, QStringLiteral("Cards ocultos"), Sizing { .baseWidth = 420, .cap = 480, .requestedWidth = 420 })
    {
        setObjectName(QStringLiteral("dashboardHiddenCards"));
        fields()->addFullWidthField(
            dashboardMuted(QStringLiteral("Toque em um card para exibi-lo novamente no dashboard."), fields()));
        for (const QString& id : hidden) {
            QPushButton* row = makeTextButton(DashboardCardId::labelFor(id), fields());
            row->setObjectName(QStringLiteral("hiddenCard_") + id);
            row->setIcon(themedIcon(u"visibility", appColors().sage700));
            // `id` is captured by copy, since the loop variable refers into a list that may be
            // gone by the time of the click. `layout` is captured by reference and has to live as
            // long as the dialog.
            connect(row, &QPushButton::clicked, this, [this, &layout, id] {
                layout.show(id);
                closeWith(true);
            });
            fields()->addFullWidthField(row);
        }
        QPushButton* all = makeOutlinedButton(QStringLiteral("Restaurar todos"));
        connect(all, &QPushButton::clicked, this, [this, &layout] {
            layout.showAll();
            closeWith(true);
        });
        setActions({ all });
    }
};

} // namespace

// `hidden` is taken by value so that the coroutine keeps its own copy across the wait; `context`
// and `layout` are not copied. QCoro tasks start at once, so the click handlers can drop the
// returned task and the dialog still runs.
QCoro::Task<> showHiddenCardsDialog(QWidget* context, DashboardLayoutNotifier& layout, QStringList hidden)
{
    auto task
        = runAppDialog(new DashboardHiddenCardsDialog(context, layout, hidden), QStringLiteral("dashboardHiddenCards"));
    co_await std::move(task);
}

QString DashboardEditPanel::hiddenLabel(int count)
{
    // Noun and adjective both take the ending, so one suffix serves twice: 1 adds nothing, while 0
    // gives "0 cards ocultos".
    const QString plural = count == 1 ? QString() : QStringLiteral("s");
    return QString::number(count) + QStringLiteral(" card") + plural + QStringLiteral(" oculto") + plural;
}

DashboardEditPanel::DashboardEditPanel(DashboardLayoutNotifier& layout, QStringList offered, QWidget* parent)
    : QWidget(parent)
    , m_layout(layout)
{
    setObjectName(QStringLiteral("dashboardEditPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(12);
    auto* hint = new QFrame(this);
    hint->setObjectName(QStringLiteral("dashboardEditHint"));
    // The selector names this one frame, which keeps the background and the radius off the icon
    // and the label inside it.
    hint->setStyleSheet(QStringLiteral("QFrame#dashboardEditHint { background: %1; border-radius: 8px; }")
                            .arg(appColors().sage50.name()));
    auto* hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(12, 10, 12, 10);
    hintRow->addWidget(dashboardIcon(QStringLiteral("info"), appColors().sage700, 18, hint));
    hintRow->addWidget(
        makeWrappedLabel(QString::fromUtf8("Arraste os cards para reordenar ou oculte os que não quiser ver."), hint),
        1);
    column->addWidget(hint);
    const QStringList hidden = layout.hiddenAvailable(offered);
    const bool userLayout = layout.state().source == u"user";
    // With no hidden card and a layout whose source is not "user", neither button applies, so the
    // panel ends with the hint and gets no empty row. Past this point at least one of the two is
    // added.
    if (hidden.isEmpty() && !userLayout)
        return;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (!hidden.isEmpty()) {
        QPushButton* show = makeOutlinedButton(hiddenLabel(int(hidden.size())), this);
        show->setObjectName(QStringLiteral("dashboardHiddenButton"));
        show->setIcon(themedIcon(u"visibility", appColors().sage700));
        // The handler owns a copy of the list, so the dialog offers the cards that were hidden
        // when the panel was built.
        connect(show, &QPushButton::clicked, this, [this, hidden] { showHiddenCardsDialog(this, m_layout, hidden); });
        buttons->addWidget(show);
    }
    if (userLayout) {
        QPushButton* reset
            = makeTextButton(layout.state().profileHasDefault ? QString::fromUtf8("Voltar ao padrão do perfil")
                                                              : QString::fromUtf8("Voltar ao padrão"),
                this);
        reset->setObjectName(QStringLiteral("dashboardReset"));
        reset->setIcon(themedIcon(u"restart_alt", appColors().sage700));
        // The local button hides the method of the same name, hence the explicit `this->`.
        connect(reset, &QPushButton::clicked, this, [this, reset] { this->reset(reset); });
        buttons->addWidget(reset);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// Runs the notifier's reset and reports a failure in a notice. The panel may be destroyed during
// the wait, so after it the code touches only locals and no member.
QCoro::Task<> DashboardEditPanel::reset(QPushButton* button)
{
    // One reset at a time: a second click while it runs sends nothing more.
    button->setEnabled(false);
    // Both pointers turn null if their widget is destroyed while the reset runs. The window is
    // looked up before the wait, while the panel surely exists.
    QPointer<QPushButton> pressed(button);
    QPointer<QWidget> window = this->window();
    try {
        auto task = m_layout.resetToDefault();
        co_await std::move(task);
    } catch (...) {
        // With the window gone there is no place for the notice, and the error ends here instead
        // of leaving the coroutine.
        if (window) {
            AppNotice::show(window,
                refusedOrUnconfirmed(std::current_exception(),
                    QString::fromUtf8("Não deu para voltar ao padrão agora. Tente de novo.")));
        }
    }
    // Reached after success and failure alike, so a failed reset can be tried again.
    if (pressed)
        pressed->setEnabled(true);
}

DashboardEmptyGridCard::DashboardEmptyGridCard(DashboardLayoutNotifier& layout, QStringList offered, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardEmptyGrid"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    AppSurfaceCard* card = makeDashboardCard(this);
    outer->addWidget(card);
    auto* content = new QWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(8);
    QLabel* title = dashboardTitle(QString::fromUtf8("Nenhum card visível"), content);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* text = dashboardMuted(QStringLiteral("Personalize o dashboard para restaurar cards ocultos."), content);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    const QStringList hidden = layout.hiddenAvailable(offered);
    // When no offered card is hidden there is nothing to restore, and the card shows its two texts
    // alone.
    if (!hidden.isEmpty()) {
        QPushButton* restore = makeFilledButton(QStringLiteral("Restaurar cards"), content);
        // Capturing the reference parameter by reference binds to the notifier itself, so it stays
        // usable after the constructor returns.
        connect(restore, &QPushButton::clicked, this,
            [this, &layout, hidden] { showHiddenCardsDialog(this, layout, hidden); });
        column->addSpacing(8);
        column->addWidget(restore, 0, Qt::AlignHCenter);
    }
    card->setContent(content);
}

} // namespace oravela

#include "moc_dashboard_edit_panel.cpp"
