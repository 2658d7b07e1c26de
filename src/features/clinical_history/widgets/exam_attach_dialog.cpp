/*
 * Builds a form with one row per chosen file, pairing an exam select filled from the tags with a
 * free-text description. The constructor stores each file in m_lines beside the two widgets of its
 * row, and confirm() later reads those widgets back in the same order. The dialog closes with a
 * result only when each row has an exam; until then the confirm button leaves it open.
 */
#include "features/clinical_history/widgets/exam_attach_dialog.h"

#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_select_field.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

ExamAttachDialog::ExamAttachDialog(QWidget* context, QList<ChosenFile> files, const QList<QJsonObject>& tags)
    : AppFormDialog(context, QStringLiteral("Anexar exame"), FormDialogSizing { .requestedWidth = 640 })
{
    setObjectName(QStringLiteral("examAttachDialog"));
    QList<AppSelectOption> options;
    for (const QJsonObject& tag : tags) {
        // A tag whose id can't be read is left out, since the id is the value the row later hands
        // back; a tag without a name is listed under its id.
        const QString id = jsonIdAsString(tag.value(u"id")).value_or(QString());
        if (!id.isEmpty())
            options.append({ id, readText(tag, u"name", id) });
    }
    for (ChosenFile& file : files) {
        auto* tag = new AppSelectField(QStringLiteral("Exame — ") + file.name, this);
        tag->setObjectName(QStringLiteral("examAttachTag"));
        tag->setOptions(options);
        tag->setPlaceholder(QStringLiteral("Escolha o exame"));
        tag->setValidator([](const QVariant& value) -> std::optional<QString> {
            if (value.toString().isEmpty())
                return QStringLiteral("Escolha o exame");
            return std::nullopt;
        });
        auto* description = new QLineEdit(this);
        description->setObjectName(QStringLiteral("examAttachDescription"));
        fields()->addFieldRow({ tag, new AppFieldFrame(QStringLiteral("Descrição (opcional)"), description) });
        // The file is moved here, after the label above has read its name; moving it earlier would
        // leave that label without a reliable name.
        m_lines.append({ std::move(file), tag, description });
    }
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &ExamAttachDialog::reject);
    auto* attach = makeFilledButton(QStringLiteral("Anexar"), this);
    attach->setObjectName(QStringLiteral("examAttachConfirm"));
    connect(attach, &QPushButton::clicked, this, &ExamAttachDialog::confirm);
    setActions({ cancel, attach });
}

void ExamAttachDialog::confirm()
{
    bool valid = true;
    // validate() stands left of the && so that it runs for each row, even after one has failed;
    // with the operands swapped, the rows after the first failure would go unchecked.
    for (const Line& line : m_lines)
        valid = line.tag->validate() && valid;
    if (!valid)
        return;
    QList<PendingExamFile> chosen;
    for (const Line& line : m_lines)
        chosen.append({ line.file, line.tag->value().toString(), line.description->text().trimmed(), std::nullopt });
    closeWith(QVariant::fromValue(chosen));
}

} // namespace oravela

#include "moc_exam_attach_dialog.cpp"
