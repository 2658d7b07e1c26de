/*
 * Shows one row per attachment with a tag select and closes with the attachments that were given a
 * tag. The rows report to choose(), which keeps the tag id under the attachment id in m_choices
 * and enables the mark button while there is at least one. m_order remembers the ids as the
 * attachments came and decides the order of the result. Nothing is saved here: the choices go back
 * to whoever opened the dialog.
 */
#include "features/clinical_media/widgets/exam_classify_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravela {

ExamClassifyDialog::ExamClassifyDialog(QWidget* context, const JsonList& attachments, const JsonList& tags)
    : AppFormDialog(context, QStringLiteral("Marcar como exame"), FormDialogSizing { .baseWidth = 760, .cap = 1100 })
{
    setObjectName(QStringLiteral("examClassifyDialog"));
    fields()->setTwoColumns(false);
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("Arquivos anexados ao prontuário deste paciente nos últimos 30 dias. O que você marcar passa a "
                       "aparecer no histórico de exames e entra na comparação por IA."),
        nullptr, "caption"));
    // A null value stands for no exam; choose() takes it as the removal of a choice. The same
    // options serve all rows.
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Não é exame") } };
    for (const QJsonObject& tag : tags)
        options.append({ jsonIdAsString(tag.value(u"id")).value_or(QString()), readText(tag, u"name") });
    for (const QJsonObject& attachment : attachments) {
        const QString id = jsonIdAsString(attachment.value(u"id")).value_or(QString());
        m_order.append(id);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(new ElidedLabel(readText(attachment, u"file_name", QStringLiteral("Arquivo")), row));
        if (const QString record = readText(attachment, u"record_title"); !record.isEmpty()) {
            auto* title = new ElidedLabel(record, row);
            title->setColor(appColors().inkMuted);
            QFont small = title->font();
            small.setPixelSize(12);
            title->setFont(small);
            names->addWidget(title);
        }
        // The names take the spare width and are elided when too long, while the select keeps at
        // least its 240 pixels.
        line->addLayout(names, 1);
        auto* tag = new AppSelectField(QStringLiteral("Tag do exame"), row);
        tag->setObjectName(QStringLiteral("examClassifyTag"));
        tag->setMinimumWidth(240);
        tag->setOptions(options);
        // Set before the signal is connected: choose() uses m_mark, which is created only after
        // all the rows.
        tag->setValue(QVariant());
        connect(tag, &AppSelectField::valueChanged, this, [this, id](const QVariant& value) { choose(id, value); });
        line->addWidget(tag);
        fields()->addFullWidthField(row);
    }
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_mark = makeFilledButton(QStringLiteral("Marcar"));
    // Matches the start, where no row has a tag; from then on choose() keeps it up to date.
    m_mark->setEnabled(false);
    connect(m_mark, &QPushButton::clicked, this, [this] {
        QList<ExamTagChoice> chosen;
        // Goes through m_order so that the order of the user's clicks has no effect: with
        // attachments 5, 9 and 12, tagging 12 and then 5 gives 5, 12. Rows without a tag are left
        // out.
        for (const QString& id : m_order) {
            if (m_choices.contains(id))
                chosen.append({ id, m_choices.value(id) });
        }
        closeWith(QVariant::fromValue(chosen));
    });
    setActions({ cancel, m_mark });
}

void ExamClassifyDialog::choose(const QString& attachmentId, const QVariant& tagId)
{
    // Going back to "Não é exame" takes the entry out instead of storing an empty tag, so undoing
    // the only choice disables the button again.
    if (tagId.isNull() || tagId.toString().isEmpty())
        m_choices.remove(attachmentId);
    else
        m_choices.insert(attachmentId, tagId.toString());
    m_mark->setEnabled(!m_choices.isEmpty());
}

QCoro::Task<std::optional<QList<ExamTagChoice>>> showExamClassifyDialog(
    QWidget* context, JsonList attachments, JsonList tags)
{
    // The run is started first and awaited as a named task. Both lists are parameters held by
    // value in this coroutine, so the references the constructor takes are valid while it builds
    // the rows.
    auto run = runAppDialog(new ExamClassifyDialog(context, attachments, tags), ExamClassifyDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    // An answer that does not hold a list of choices is treated like a dismissal.
    if (!answer || !answer->canConvert<QList<ExamTagChoice>>())
        co_return std::nullopt;
    co_return answer->value<QList<ExamTagChoice>>();
}

} // namespace oravela

#include "moc_exam_classify_dialog.cpp"
