/*
 * Turns one view of the explorer into the widgets shown above the live template rows. Loading wins
 * over everything and yields a single progress row; the trash yields one tile per trashed record;
 * otherwise there is at most a selection bar. The widgets hold no state of their own: they are
 * drawn from the view passed in, and a press only calls back through the actions, so a changed
 * selection shows once the rows are built again from a new view. Each connection keeps its own
 * copy of the actions, because it runs long after the caller's reference may have ended, and tests
 * the callback first, as an empty std::function throws when called.
 */
#include "features/document_templates/widgets/template_list_rows.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/document_folders/document_library_tile.h"
#include "features/document_templates/models/template_rows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

namespace {

// The equal stretches on both sides keep the spinner centred at any width.
QWidget* templateLoadingRow(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("templateListLoading"));
    auto* row = new QHBoxLayout(holder);
    row->addStretch(1);
    row->addWidget(new BusySpinner(24, currentAccent().primary, holder));
    row->addStretch(1);
    return holder;
}

QWidget* pickingBar(QWidget* parent, const TemplateListView& view, const TemplateRowActions& actions)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("templatePickBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 4, 2);
    row->setSpacing(8);
    // Marks are counted against the listed templates, and the box, the label and the move button
    // all follow from this one number.
    const qsizetype marked = template_rows::pickedInOrder(view.templates, view.picked).size();
    // Without the test for zero, an empty list would count as fully marked, since 0 equals 0.
    const bool all = marked > 0 && marked == view.templates.size();
    auto* box = new QCheckBox(bar);
    box->setObjectName(QStringLiteral("templatePickAll"));
    box->setTristate(true);
    // With five templates listed, no marks give an unchecked box, two a partial one and five a
    // checked one.
    box->setCheckState(all ? Qt::Checked : (marked == 0 ? Qt::Unchecked : Qt::PartiallyChecked));
    // A click moves a tristate box to its own next state, which is ignored here. What counts is
    // whether all were marked when the bar was built: from none or some marked the click asks to
    // mark all, from all marked it asks to clear.
    QObject::connect(box, &QCheckBox::clicked, bar, [actions, all] {
        if (actions.markAll)
            actions.markAll(!all);
    });
    row->addWidget(box);
    auto* label = new QLabel(template_rows::pickLabel(marked), bar);
    label->setObjectName(QStringLiteral("templatePickLabel"));
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label, 1);
    auto* move = new AppCreateButton(
        QStringLiteral("Mover para…"), AppIconKind::arrowForward, AppCreateButtonStyle::tonal, true, bar);
    move->setObjectName(QStringLiteral("templatePickMove"));
    // With nothing marked there is nothing to move, so the button stays off until a rebuild with
    // at least one mark.
    move->setEnabled(marked > 0);
    QObject::connect(move, &AppCreateButton::clicked, bar, [actions] {
        if (actions.movePicked)
            actions.movePicked();
    });
    row->addWidget(move);
    auto* leave = new AppIconButton(AppIconKind::close, QStringLiteral("Sair da seleção"), bar, 18, 32);
    QObject::connect(leave, &AppIconButton::clicked, bar, [actions] {
        if (actions.setPicking)
            actions.setPicking(false);
    });
    row->addWidget(leave);
    return bar;
}

// Chooses between the two forms of the bar: the full one while picking, else a lone button that
// starts picking. Leaving is the reverse call, setPicking(false), made from the full bar.
QWidget* pickBar(QWidget* parent, const TemplateListView& view, const TemplateRowActions& actions)
{
    if (view.picking)
        return pickingBar(parent, view, actions);
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* start = makeTextButton(QStringLiteral("Selecionar vários"), holder);
    start->setObjectName(QStringLiteral("templatePickStart"));
    start->setIcon(themedIcon(u"checklist", currentAccent().primary));
    QObject::connect(start, &QPushButton::clicked, start, [actions] {
        if (actions.setPicking)
            actions.setPicking(true);
    });
    row->addWidget(start);
    row->addStretch(1);
    return holder;
}

QWidget* trashRow(QWidget* parent, const QJsonObject& record, bool isFolder, const TemplateListView& view,
    const TemplateRowActions& actions)
{
    // Folders keep their label under "name" and templates under "title". A record without one gets
    // a generic word, and that same word is what the delete action receives as the name.
    const QString stored = readText(record, isFolder ? u"name" : u"title");
    const QString name = stored.isEmpty() ? (isFolder ? QStringLiteral("Pasta") : QStringLiteral("Documento")) : stored;
    auto* tile = new DocumentLibraryTile(
        isFolder ? QStringLiteral("folder") : QStringLiteral("description"), appColors().inkMuted, name, parent);
    tile->setObjectName(isFolder ? QStringLiteral("trashedFolderRow") : QStringLiteral("trashedTemplateRow"));
    tile->setClickable(false);
    if (isFolder)
        tile->setSubtitle(QStringLiteral("Pasta"));
    // Both actions address the record by id, so a row without one is still listed but gets no
    // buttons.
    const QString id = template_rows::idOf(record);
    if (id.isEmpty())
        return tile;
    if (view.canManage) {
        QPushButton* restore = makeTextButton(QStringLiteral("Restaurar"), tile);
        // Off until the answer: a second press would send the restore again.
        QObject::connect(restore, &QPushButton::clicked, tile, [actions, id, isFolder, restore, tile] {
            if (actions.restore)
                runWithButtonOff(tile, restore, actions.restore(id, isFolder));
        });
        tile->addTrailing(restore);
    }
    // Restoring and erasing hang on separate rights, so a row may carry either button, both or
    // none.
    if (view.canDelete) {
        auto* erase = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir definitivamente"), tile, 20, 32);
        erase->setObjectName(QStringLiteral("trashDeleteForGood"));
        erase->setIconName(QStringLiteral("delete_forever"));
        QObject::connect(erase, &AppIconButton::clicked, tile, [actions, id, isFolder, name] {
            if (actions.deleteForGood)
                actions.deleteForGood(id, isFolder, name);
        });
        tile->addTrailing(erase);
    }
    return tile;
}

} // namespace

QList<QWidget*> buildTemplateRows(QWidget* parent, const TemplateListView& view, const TemplateRowActions& actions)
{
    // Tested before the trash flag, so a trash that is still loading shows the progress row and
    // not a partial list.
    if (view.loading)
        return { templateLoadingRow(parent) };
    QList<QWidget*> rows;
    if (view.trash) {
        for (const QJsonObject& folder : view.trashFolders)
            rows.append(trashRow(parent, folder, true, view, actions));
        for (const QJsonObject& record : view.templates)
            rows.append(trashRow(parent, record, false, view, actions));
        return rows;
    }
    // A single template needs no multiple selection. With none or one listed, or without the right
    // to manage, the result is empty.
    if (view.canManage && view.templates.size() > 1)
        rows.append(pickBar(parent, view, actions));
    return rows;
}

} // namespace oravela
