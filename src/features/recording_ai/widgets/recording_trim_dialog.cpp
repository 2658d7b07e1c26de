/*
 * Asks where the useful audio starts and ends and returns the answer as a RecordingTrimRange,
 * without touching the audio itself. Each end is a clock text plus, when there are two or more
 * parts, the index of a part. submit() checks the format first, then the order of the two points,
 * then that something would be cut, and only then closes the dialog with the range. Cancelling
 * gives the caller an empty optional.
 */
#include "features/recording_ai/widgets/recording_trim_dialog.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/recording_ai/models/trim_clock.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// The trim dialog's own state: which parts were chosen and the two clocks.
class RecordingTrimDialog : public AppFormDialog
{
public:
    // m_endPart is computed from m_parts, not from the moved-from argument, which relies on
    // m_parts being declared first. Three parts give 2; one part or an empty list gives 0.
    RecordingTrimDialog(QWidget* context, QStringList partIds)
        : AppFormDialog(context, QStringLiteral("Cortar início e fim do áudio"), { .baseWidth = 640, .cap = 640 })
        , m_parts(std::move(partIds))
        , m_endPart(std::max(0, int(m_parts.size()) - 1))
    {
        setObjectName(QStringLiteral("recordingTrimDialog"));
        const bool many = m_parts.size() >= 2;
        fields()->addFullWidthField(makeWrappedLabel(many
                ? QStringLiteral("Ouça os trechos e anote onde a consulta começa e onde termina, pelo relógio do "
                                 "player de cada trecho.")
                : QStringLiteral("Ouça o áudio e anote onde a consulta começa e onde termina, pelo relógio do player."),
            this, "muted"));
        // With fewer than two parts there is nothing to choose: the selects are left out and both
        // indexes keep their starting values.
        if (many)
            fields()->addField(partSelect(
                QStringLiteral("Começa no"), 0, [this](int part) { m_startPart = part; }, 0));
        m_start
            = clockField(QStringLiteral("Começa em (min:seg)"), QStringLiteral("0:00"), QStringLiteral("trim-start"));
        m_start->setText(QStringLiteral("0:00"));
        // The last argument is copied now, so clearing this select later goes back to the last
        // part, whatever was chosen in between.
        if (many)
            fields()->addField(partSelect(
                QStringLiteral("Termina no"), m_endPart, [this](int part) { m_endPart = part; }, m_endPart));
        m_end = clockField(
            QStringLiteral("Termina em (min:seg)"), QStringLiteral("até o fim"), QStringLiteral("trim-end"));
        // Works only after clockField() has registered the frame; for an unknown field
        // fieldFrame() returns null.
        fieldFrame(m_end)->setHelperText(many ? QStringLiteral("Vazio = até o fim do trecho escolhido")
                                              : QStringLiteral("Vazio = até o fim do áudio"));
        fields()->addFullWidthField(makeWrappedLabel(
            QStringLiteral("O que ficar fora é apagado de vez do arquivo. A transcrição e o resumo desta gravação "
                           "também são apagados."),
            this, "caption"));
        QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
        QPushButton* cut = makeFilledButton(QStringLiteral("Cortar áudio"));
        cut->setIcon(themedIcon(u"content_cut", Qt::white));
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
        connect(cut, &QPushButton::clicked, this, [this] { submit(); });
        setActions({ cancel, cut });
    }

private:
    AppFieldFrame* fieldFrame(QLineEdit* edit) const { return m_frames.value(edit); }

    // `cleared`: the part a cleared select stands for.
    QWidget* partSelect(const QString& label, int current, std::function<void(int)> onChange, int cleared)
    {
        auto* select = new AppSelectField(label);
        QList<AppSelectOption> options;
        // Values count from 0 and labels from 1: "Trecho 1" stands for index 0 in m_parts.
        for (int i = 0; i < m_parts.size(); ++i)
            options.append(AppSelectOption { i, QStringLiteral("Trecho %1").arg(i + 1) });
        select->setOptions(options);
        // Set before the signal is connected, so the initial value does not run onChange; the
        // members already hold the same index.
        select->setValue(current);
        // A cleared select sends an invalid value, which toInt() would turn into 0. For the end
        // that would mean the first part instead of the last, hence `cleared`.
        connect(select, &AppSelectField::valueChanged, this,
            [onChange, cleared](const QVariant& value) { onChange(value.isValid() ? value.toInt() : cleared); });
        return select;
    }

    QLineEdit* clockField(const QString& label, const QString& hint, const QString& key)
    {
        auto* edit = new QLineEdit;
        edit->setObjectName(key);
        edit->setPlaceholderText(hint);
        auto* frame = new AppFieldFrame(label, edit);
        // Blank text passes, since both fields may be left empty; submit() gives blanks their
        // meaning.
        frame->setValidator([edit]() -> std::optional<QString> {
            if (edit->text().trimmed().isEmpty() || parseTrimClock(edit->text()))
                return std::nullopt;
            return QStringLiteral("Use minutos:segundos, ex.: 12:30");
        });
        m_frames.insert(edit, frame);
        fields()->addField(frame);
        return edit;
    }

    void submit()
    {
        if (!validateAndScrollToFirstError(this))
            return;
        // A blank start counts as 0, while the end stays optional so that "up to the end" remains
        // distinct from any typed time.
        const double start = parseTrimClock(m_start->text()).value_or(0);
        const std::optional<double> end = parseTrimClock(m_end->text());
        const int last = std::max(0, int(m_parts.size()) - 1);
        // Each clock belongs to its own part, so times are compared only within one part. Start at
        // 600 s in part 0 and end at 30 s in part 1 is accepted; 90 s to 90 s in the same part is
        // refused, as is an end part before the start part. With no end time, only the order of
        // the parts matters.
        if (m_endPart < m_startPart || (m_endPart == m_startPart && end && *end <= start)) {
            AppNotice::info(this, QStringLiteral("O fim tem que vir depois do começo."));
            return;
        }
        // From 0 in the first part to the open end of the last one is the whole recording, so
        // there is nothing to cut. Any typed end gets past this check, because the audio's length
        // is not known here.
        if (m_startPart == 0 && start == 0 && m_endPart == last && !end) {
            AppNotice::info(this, QStringLiteral("Informe onde a consulta começa ou onde termina para cortar."));
            return;
        }
        RecordingTrimRange range { .startSeconds = start, .endSeconds = end };
        // For a single part the ids stay empty and the times alone describe the range.
        if (m_parts.size() >= 2) {
            range.startPartId = m_parts[m_startPart];
            range.endPartId = m_parts[m_endPart];
        }
        closeWith(QVariant::fromValue(range));
    }

    QStringList m_parts;
    int m_startPart = 0;
    int m_endPart;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    // Finds the frame around a clock field, so that helper text can be set after the field is
    // built.
    QHash<QLineEdit*, AppFieldFrame*> m_frames;
};

} // namespace

// Suspends until the dialog closes, then unpacks the QVariant that submit() passed to closeWith().
QCoro::Task<std::optional<RecordingTrimRange>> showRecordingTrimDialog(QWidget* context, QStringList partIds)
{
    auto shown = runAppDialog(new RecordingTrimDialog(context, std::move(partIds)), recordingTrimDialogKey);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // Closing without an answer, or with a value of another type, counts as cancelled.
    if (!answer || !answer->canConvert<RecordingTrimRange>())
        co_return std::nullopt;
    co_return answer->value<RecordingTrimRange>();
}

} // namespace oravela
