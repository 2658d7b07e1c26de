/*
 * Shows and edits the settings for what the AI writes after a recording. The card loads them,
 * stays hidden until they arrive, saves its post-visit switch at once and opens the dialog for the
 * analyses. The dialog loads its own copy, lets its rows change that copy by index and sends it
 * only from `save`; afterwards the card reads the settings again instead of taking the dialog's
 * copy. Both classes wait in coroutines that may outlive their widget, so after a wait a
 * `QPointer` is checked before members are touched.
 */
#include "features/recording_ai/recording_analyses_settings.h"

#include "core/api/profile/profile_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/widgets/analysis_text_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

ProfileApi& profiles() { return readProvider(profileApiProvider); }

// Only a JSON true counts: a missing key, null, 1 or the string "true" all read as off.
bool exactlyTrue(const QJsonValue& value) { return value == QJsonValue(true); }

// The settings dialog: it edits its own copy, and nothing reaches the service before "Salvar".
class RecordingAnalysesSettingsDialog : public AppFormDialog
{
public:
    explicit RecordingAnalysesSettingsDialog(QWidget* context)
        : AppFormDialog(context, QStringLiteral("Autoanálise da consulta"), { .baseWidth = 640, .cap = 640 })
    {
        setObjectName(QStringLiteral("recordingAnalysesSettings"));
        fields()->addFullWidthField(makeWrappedLabel(
            QStringLiteral("A IA lê a gravação da consulta e escreve estas análises só para você. Elas ficam na aba "
                           "Autoanálise da gravação e não vão para o prontuário: nem a clínica, nem o paciente veem."),
            this, "muted"));
        // All the changeable rows go under this one widget, so locking it during a save also
        // covers rows that `render` adds later.
        m_body = new QWidget(this);
        m_rows = new QVBoxLayout(m_body);
        m_rows->setContentsMargins(0, 0, 0, 0);
        fields()->addFullWidthField(m_body);
        QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
        m_save = makeFilledButton(QStringLiteral("Salvar"));
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
        connect(m_save, &QPushButton::clicked, this, [this] { save(); });
        setActions({ cancel, m_save });
        // Nothing can be changed or left while the save is on its way, and a retry after a lost answer goes
        // under the first key.
        m_saveAction = new SaveAction(this, m_save, QString());
        m_saveAction->setSavingLabel(QStringLiteral("Salvando…"));
        m_saveAction->lockWhileSaving({ cancel, m_body });
        m_saveAction->setFailureWording([](std::exception_ptr error) {
            return recording_ai::failureText(std::move(error), QStringLiteral("Não consegui salvar a autoanálise."),
                QStringLiteral("Não consegui salvar a autoanálise"));
        });
        render();
        load();
    }

    // The flag is shared, so a holder can still read it after the dialog is gone.
    std::shared_ptr<const bool> answerLost() const { return m_saveAction->answerLost(); }

private:
    // Success and failure both end with `m_loading` off and one more render, which shows the rows
    // or the error. It runs once, from the constructor, so after a failure the dialog has to be
    // opened again.
    QCoro::Task<> load()
    {
        const QPointer<QWidget> self(this);
        try {
            auto asked = profiles().getRecordingAnalysesSettings();
            const QJsonObject settings = co_await std::move(asked);
            if (!self)
                co_return;
            m_auto = exactlyTrue(settings.value(u"auto"));
            m_analyses = readList(settings, u"analyses");
        } catch (...) {
            if (!self)
                co_return;
            m_loadError = recording_ai::failureText(std::current_exception(),
                QStringLiteral("Não consegui carregar a autoanálise agora."),
                QStringLiteral("Não consegui carregar a autoanálise agora"));
        }
        m_loading = false;
        render();
    }

    void render()
    {
        // The rows are rebuilt from `m_auto` and `m_analyses` each time, so a change must be
        // stored there before this runs or it disappears from view.
        emptyLayout(m_rows);
        // Saving is possible only after a good load. Otherwise the starting values, auto off and
        // an empty list, would be sent over the stored settings.
        m_save->setEnabled(!m_loading && !m_loadError);
        if (m_loading) {
            m_rows->addWidget(new BusySpinner(20, appColors().sage600, m_body), 0, Qt::AlignHCenter);
            return;
        }
        if (m_loadError) {
            m_rows->addWidget(makeWrappedLabel(*m_loadError, m_body, "danger"));
            return;
        }
        m_rows->addWidget(switchRow());
        for (int i = 0; i < m_analyses.size(); ++i)
            m_rows->addWidget(analysisRow(i));
    }

    QWidget* switchRow()
    {
        auto* row = new QWidget(m_body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->addWidget(makeWrappedLabel(QStringLiteral("Rodar sozinha ao terminar cada gravação"), row));
        texts->addWidget(makeWrappedLabel(
            QStringLiteral("Desligada, você roda quando quiser pela aba Autoanálise da gravação."), row, "caption"));
        line->addLayout(texts, 1);
        auto* toggle = new AppSwitch(row);
        toggle->setObjectName(QStringLiteral("analysesAuto"));
        toggle->setAccessibleName(QStringLiteral("Rodar sozinha ao terminar cada gravação"));
        toggle->setChecked(m_auto);
        connect(toggle, &QAbstractButton::toggled, this, [this](bool on) { m_auto = on; });
        line->addWidget(toggle);
        return row;
    }

    QWidget* analysisRow(int index)
    {
        // This reference serves only while the row is built. The handlers keep the index instead,
        // because a later change to the list could leave a stored reference dangling.
        const QJsonObject& analysis = m_analyses[index];
        auto* row = new QWidget(m_body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* enabled = new QCheckBox(row);
        enabled->setChecked(exactlyTrue(analysis.value(u"enabled")));
        enabled->setAccessibleName(analysis.value(u"label").toString());
        connect(enabled, &QCheckBox::toggled, this,
            [this, index](bool on) { m_analyses[index].insert(QStringLiteral("enabled"), on); });
        line->addWidget(enabled);
        auto* texts = new QVBoxLayout;
        texts->addWidget(makeWrappedLabel(analysis.value(u"label").toString(), row));
        texts->addWidget(
            makeWrappedLabel(exactlyTrue(analysis.value(u"customized")) ? QStringLiteral("Com o seu texto")
                                                                        : QStringLiteral("Com o texto padrão"),
                row, "caption"));
        line->addLayout(texts, 1);
        QPushButton* edit = makeTextButton(QStringLiteral("Editar o texto"), row);
        edit->setIcon(themedIcon(u"edit", appColors().sage700));
        connect(edit, &QPushButton::clicked, this, [this, index] { editText(index); });
        line->addWidget(edit);
        return row;
    }

    QCoro::Task<> editText(int index)
    {
        const QPointer<QWidget> self(this);
        // A copy, not a reference: the list may change while the text dialog is open.
        const QJsonObject analysis = m_analyses[index];
        const QString fallback = analysis.value(u"default_prompt").toString();
        auto asked = askAnalysisText(
            this, analysis.value(u"label").toString(), analysis.value(u"prompt").toString(), fallback);
        const std::optional<QString> text = co_await std::move(asked);
        // No text means nothing is to change. The index is tested again because it was taken
        // before the wait.
        if (!self || !text || index >= m_analyses.size())
            co_return;
        // An empty text means going back to the default. With default "A", entering "B" stores "B"
        // as customized, while entering "A" or nothing stores "A" as not customized, so the row's
        // caption follows the content and not the act of editing.
        m_analyses[index].insert(QStringLiteral("prompt"), text->isEmpty() ? fallback : *text);
        m_analyses[index].insert(QStringLiteral("customized"), !text->isEmpty() && *text != fallback);
        render();
    }

    // Sends `kind`, `enabled` and `prompt` for each analysis, in list order, with `enabled` forced
    // to a real boolean. Labels, default texts and `customized` stay behind, and `post_visit` is
    // left out because the card saves it separately.
    void save()
    {
        QJsonArray analyses;
        for (const QJsonObject& analysis : std::as_const(m_analyses))
            analyses.append(QJsonObject { { "kind", analysis.value(u"kind") },
                { "enabled", exactlyTrue(analysis.value(u"enabled")) }, { "prompt", analysis.value(u"prompt") } });
        // The body is captured by value, so the request carries the settings as they were when
        // Save was clicked.
        m_saveAction->run([this, body = QJsonObject { { "auto", m_auto }, { "analyses", analyses } }] {
            return saveSettings(this, body);
        });
    }

    // As a coroutine it takes its arguments by value, so the body lives in its own frame and does
    // not depend on the lambda that called it. A failed request is not caught here: the exception
    // travels through the task to `SaveAction`, and the success notice is skipped.
    static QCoro::Task<> saveSettings(QWidget* dialog, QJsonObject body)
    {
        const QPointer<QWidget> self(dialog);
        auto saved = profiles().updateRecordingAnalysesSettings(body);
        co_await std::move(saved);
        if (self)
            AppNotice::success(self, QStringLiteral("Autoanálise salva."));
    }

    SaveAction* m_saveAction = nullptr;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    bool m_auto = false;
    // The loaded entries with unsaved edits written in place. The row handlers address them by
    // index, so adding, removing or reordering entries needs a new render.
    JsonList m_analyses;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace

QCoro::Task<bool> showRecordingAnalysesSettings(QWidget* context)
{
    auto* dialog = new RecordingAnalysesSettingsDialog(context);
    auto shown = runFormDialog(dialog, QStringLiteral("recordingAnalysesSettings"), dialog->answerLost());
    const FormDialogEnd end = co_await std::move(shown);
    // Every end except `left` answers true, and `configure` then reloads the card.
    co_return end != FormDialogEnd::left;
}

RecordingAnalysesCard::RecordingAnalysesCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordingAnalysesCard"));
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Autoanálise da consulta"), this);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(heading);
    m_analysesText = makeWrappedLabel(QString(), this);
    column->addWidget(m_analysesText);
    m_configure = makeOutlinedButton(QString(), this);
    m_configure->setIcon(themedIcon(u"psychology", appColors().sage700));
    connect(m_configure, &QPushButton::clicked, this, [this] { configure(); });
    column->addWidget(m_configure, 0, Qt::AlignLeft);
    auto* postHeading = new QLabel(QStringLiteral("Pós-consulta com IA"), this);
    postHeading->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(postHeading);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Ao terminar a gravação, a IA deixa prontas, sem assinar, as receitas (simples e controlada "
                       "separadas, no seu jeito de receitar), o orçamento do plano e o contrato. Você confere na aba "
                       "Pós-consulta da gravação e assina quando quiser."),
        this, "muted"));
    auto* switchRow = new QHBoxLayout;
    switchRow->addWidget(
        makeWrappedLabel(QStringLiteral("Preparar o pós-consulta ao terminar cada gravação"), this), 1);
    m_postVisit = new AppSwitch(this);
    m_postVisit->setObjectName(QStringLiteral("post-visit-switch"));
    m_postVisit->setAccessibleName(QStringLiteral("Preparar o pós-consulta ao terminar cada gravação"));
    // This listens to `clicked`, not `toggled`: `render` calls `setChecked`, which emits `toggled`
    // when the state changes, and would then start a save nobody asked for.
    connect(m_postVisit, &QAbstractButton::clicked, this, [this](bool on) { setPostVisit(on); });
    switchRow->addWidget(m_postVisit);
    column->addLayout(switchRow);
    hide();
    load();
}

// Runs at construction, after the dialog and after a switch save with an unknown outcome. A failed
// reload keeps the earlier `m_settings`, so the card goes on showing those values.
QCoro::Task<> RecordingAnalysesCard::load()
{
    const QPointer<RecordingAnalysesCard> self(this);
    try {
        auto asked = profiles().getRecordingAnalysesSettings();
        const QJsonObject settings = co_await std::move(asked);
        if (!self)
            co_return;
        m_settings = settings;
        render();
    } catch (...) {
        // The card stays hidden without its settings.
    }
}

void RecordingAnalysesCard::render()
{
    setVisible(m_settings.has_value());
    if (!m_settings)
        return;
    QStringList enabled;
    for (const QJsonObject& analysis : readList(*m_settings, u"analyses"))
        if (exactlyTrue(analysis.value(u"enabled")))
            enabled.append(analysis.value(u"label").toString().toLower());
    // Auto with no analysis enabled would write nothing, so it is shown as off. With auto on and
    // "A" and "B" enabled, the sentence ends in "a, b."
    const bool on = exactlyTrue(m_settings->value(u"auto")) && !enabled.isEmpty();
    m_analysesText->setText(on ? QStringLiteral("Ligada: ao terminar cada gravação, a IA escreve só para você ")
                + enabled.join(QStringLiteral(", ")) + u'.'
                               : QStringLiteral("Desligada. Ligue para a IA analisar cada consulta gravada (comercial, "
                                                "conduta médica e jurídica), só para você e fora do prontuário."));
    m_configure->setText(on ? QStringLiteral("Configurar") : QStringLiteral("Ligar a autoanálise"));
    // While a save is pending `m_settings` still holds the old value, so the switch goes back to
    // it and moves only when the reply is stored.
    m_postVisit->setChecked(exactlyTrue(m_settings->value(u"post_visit")));
    m_postVisit->setEnabled(!m_saving);
}

QCoro::Task<> RecordingAnalysesCard::configure()
{
    const QPointer<RecordingAnalysesCard> self(this);
    auto shown = showRecordingAnalysesSettings(this);
    const bool saved = co_await std::move(shown);
    if (self && saved)
        load();
}

QCoro::Task<> RecordingAnalysesCard::setPostVisit(bool value)
{
    const QPointer<RecordingAnalysesCard> self(this);
    // Set before the render, which disables the switch, so a second click cannot start another
    // save meanwhile.
    m_saving = true;
    render();
    // The exception is carried out of the handler because `co_await` is not allowed inside a catch
    // block, and the reload below has to wait.
    std::exception_ptr failure;
    try {
        auto saved = profiles().updateRecordingAnalysesSettings(QJsonObject { { "post_visit", value } });
        const QJsonObject reply = co_await std::move(saved);
        if (!self)
            co_return;
        // The reply replaces the whole settings object although only `post_visit` was sent, so the
        // analyses text is also drawn from it on the next render.
        m_settings = reply;
        AppNotice::success(this,
            value ? QStringLiteral("Pós-consulta ligado: vale a partir da próxima gravação.")
                  : QStringLiteral("Pós-consulta desligado."));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        AppNotice::error(this,
            recording_ai::failureText(failure, QStringLiteral("Não consegui salvar o pós-consulta."),
                QStringLiteral("Não consegui salvar o pós-consulta")));
    // Cleared before the render on success and failure alike; in the other order the switch would
    // stay disabled.
    m_saving = false;
    render();
    // The switch may be stored though its answer was lost: it shows what the service holds, not the old value.
    if (failure && isOutcomeUnknown(failure)) {
        // `load` swallows its own failures, so this wait adds no second error notice.
        auto reading = load();
        co_await std::move(reading);
    }
}

} // namespace oravela

#include "moc_recording_analyses_settings.cpp"
