#include "features/agenda/waiting_list/waitlist_note_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

WaitlistNoteDialog::WaitlistNoteDialog(QWidget* context, const QString& patientName)
    : AppFormDialog(context, QStringLiteral("Pôr na lista de espera"),
        Sizing { .baseWidth = 460, .cap = 1100, .requestedWidth = 460 })
{
    setObjectName(QStringLiteral("waitlistNoteDialog"));
    auto* text = new QLabel(patientName
            + QString::fromUtf8(" quer um horário antes. Quando uma consulta for cancelada, a agenda oferece a "
                                "vaga; a lista também fica no Início, em Pedidos de horário."),
        fields());
    text->setWordWrap(true);
    fields()->addFullWidthField(text);
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("waitlistNote"));
    m_note->setMaxLength(500);
    m_note->setPlaceholderText(QString::fromUtf8("Ex.: prefere de manhã, com a Dra. Carla"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observação (opcional)"), m_note));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QString::fromUtf8("Pôr na lista"));
    connect(cancel, &QPushButton::clicked, this, [this] { forceReject(); });
    connect(confirm, &QPushButton::clicked, this, [this] { closeWith(m_note->text()); });
    setActions({ cancel, confirm });
}

QCoro::Task<std::optional<QString>> showWaitlistNoteDialog(QWidget* context, QString patientName)
{
    auto task = runAppDialog(new WaitlistNoteDialog(context, patientName), WaitlistNoteDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(task);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_waitlist_note_dialog.cpp"
