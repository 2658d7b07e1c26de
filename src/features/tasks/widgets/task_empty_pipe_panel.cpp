/*
 * Fills the space of a pipe with no columns with a title, a message and up to two buttons. The
 * text and the buttons are chosen once, in the constructor, from its flags, so a change of pipe or
 * of rights needs a new panel. The panel changes no data: button clicks leave it as signals for
 * its owner to act on.
 */
#include "features/tasks/widgets/task_empty_pipe_panel.h"

#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/page/empty_state.h"

#include <QVBoxLayout>

namespace oravela {

// The name is used just for a member's pipe: with "Ana" the title reads "A pipeline de Ana não tem
// colunas". A thematic pipe gets a fixed title and ignores it.
TaskEmptyPipePanel::TaskEmptyPipePanel(const QString& pipeName, bool thematic, bool canDeletePipe, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taskEmptyPipePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    const QString title = thematic ? QStringLiteral("Esta pipeline não tem colunas")
                                   : QStringLiteral("A pipeline de ") + pipeName + QStringLiteral(" não tem colunas");
    const QString message = thematic
        ? QStringLiteral("Crie uma coluna ou exclua a pipeline. Os chips no topo continuam aí para trocar de quadro.")
        : QStringLiteral("A pipeline de um funcionário é fixa e não pode ser excluída. Crie as colunas de volta ou "
                         "escolha outra pessoa no topo.");
    auto* empty = new EmptyState(title, message, PageStateIconKind::inbox, this);
    empty->setIconName(QStringLiteral("view_column"));
    auto* actions = new QWidget;
    // Centred, wrapping onto a second line in a narrow window.
    auto* row = new FlowLayout(actions, 8, 8, Qt::AlignHCenter);
    row->setContentsMargins(0, 0, 0, 0);
    auto* create = new AppCreateButton(QStringLiteral("Nova coluna"), AppIconKind::add);
    create->setObjectName(QStringLiteral("taskEmptyPipeNewColumn"));
    connect(create, &AppCreateButton::clicked, this, &TaskEmptyPipePanel::createColumnRequested);
    row->addWidget(create);
    // Both flags must hold: a member's pipe gets no delete button even when canDeletePipe is true.
    if (thematic && canDeletePipe) {
        auto* remove
            = new AppCreateButton(QStringLiteral("Excluir pipeline"), AppIconKind::trash, AppCreateButtonStyle::tonal);
        remove->setObjectName(QStringLiteral("taskEmptyPipeDelete"));
        connect(remove, &AppCreateButton::clicked, this, &TaskEmptyPipePanel::deletePipeRequested);
        row->addWidget(remove);
    }
    empty->setAction(actions);
    layout->addWidget(empty);
    // The stretch takes the spare height, so the content stays at the top.
    layout->addStretch(1);
}

} // namespace oravela

#include "moc_task_empty_pipe_panel.cpp"
