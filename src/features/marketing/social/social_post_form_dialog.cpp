/*
 * Runs the post form from its starting post to the request that stores it. Text, hashtags and
 * media live in their widgets until readFields() copies them into the draft, while destinations,
 * status and schedule are written to the draft as they are chosen. body() turns the draft into
 * what is sent, and an edit compares it with the body taken when the form opened. The slow steps
 * (writing text, uploading, saving) each hold a flag that refresh() turns into locked or unlocked
 * controls, so a change of m_generating, m_uploading, or the draft's status or schedule must be
 * followed by refresh().
 */
#include "features/marketing/social/social_post_form_dialog.h"

#include "core/api/social_marketing/social_marketing_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_picker_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/models/social_media_list.h"
#include "features/marketing/models/social_post_rules.h"
#include "features/marketing/social/media_crop_dialog.h"
#include "features/marketing/social/social_media_strip.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int scheduleDaysAhead = 365;
const QTime defaultScheduleTime(18, 0);

// An id may arrive as text or as a number; both become text, so 12 and "12" give the same key.
QString textOf(const QJsonValue& id) { return id.isString() ? id.toString() : id.toVariant().toString(); }

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The upload keeps the picked name, but an edited picture is PNG whatever it was picked as.
QString pngName(const QString& name)
{
    // Only the last extension goes: "foto.final.jpg" becomes "foto.final.png", and a name with
    // nothing before its extension, such as ".jpg", becomes "imagem.png".
    const QString base = QFileInfo(name).completeBaseName();
    return (base.isEmpty() ? QStringLiteral("imagem") : base) + QStringLiteral(".png");
}

} // namespace

// The title reads input.post before the input is moved into m_input, and m_draft is then built
// from m_input, which is declared ahead of it; that order has to stay.
SocialPostFormDialog::SocialPostFormDialog(QWidget* context, SocialPostFormInput input)
    : AppFormDialog(context, input.post ? QStringLiteral("Editar post") : QStringLiteral("Novo post"))
    , m_input(std::move(input))
    , m_draft(SocialPostDraft::fromPost(m_input.post.value_or(QJsonObject())))
{
    setObjectName(QStringLiteral("socialPostFormDialog"));
    // From here on the list holds the media; m_draft.media is stale until readFields() copies the
    // items back.
    m_media = new SocialMediaList(m_draft.media, this);
    fields()->addFullWidthField(buildContent());
    fields()->addFullWidthField(buildDestinations());
    // Media go to the scheduler, so without a connection there is no strip and m_strip stays null.
    if (m_input.connected) {
        m_strip = new SocialMediaStrip(m_media);
        connect(m_strip, &SocialMediaStrip::addRequested, this, &SocialPostFormDialog::pickMedia);
        fields()->addFullWidthField(m_strip);
    }
    m_hashtags = new QLineEdit(m_draft.hashtags);
    m_hashtags->setObjectName(QStringLiteral("socialPostHashtags"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Hashtags (separadas por espaço)"), m_hashtags));
    m_status = new AppSelectField(QStringLiteral("Status"));
    m_status->setObjectName(QStringLiteral("socialPostStatus"));
    m_status->setOptions({ { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("scheduled"), QStringLiteral("Agendado") },
        { QStringLiteral("published"), QStringLiteral("Publicado") } });
    m_status->setValue(m_draft.status);
    // Connected after the starting value is set, so setting it can't run refresh() while
    // m_schedule and m_saveAction are still null.
    connect(m_status, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_draft.status = value.toString();
        refresh();
    });
    fields()->addField(m_status);
    m_schedule = new AppPickerField(
        QStringLiteral("Agendamento"), QStringLiteral("Sem data de agendamento"), AppIconKind::calendar);
    m_schedule->setObjectName(QStringLiteral("socialPostSchedule"));
    connect(m_schedule, &AppPickerField::pickRequested, this, &SocialPostFormDialog::pickSchedule);
    fields()->addFullWidthField(m_schedule);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_save = makeFilledButton(QStringLiteral("Salvar"));
    m_save->setObjectName(QStringLiteral("socialPostSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &SocialPostFormDialog::save);
    setActions({ cancel, m_save });
    m_saveAction = new SaveAction(this, m_save, QString());
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording(
        [](std::exception_ptr) { return QStringLiteral("Não foi possível salvar o post."); });
    m_saveAction->lockWhileSaving({ cancel });
    // refresh() uses nearly every control as well as m_saveAction, so it first runs when they all
    // exist.
    refresh();
    // The baseline comes from the filled widgets and not from the post received, so whatever the
    // fields or the draft alter on loading is on both sides of the comparison and doesn't count as
    // the user's change.
    m_opened = body();
}

SocialPostFormDialog::~SocialPostFormDialog() = default;

QWidget* SocialPostFormDialog::buildContent()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_content = new QPlainTextEdit(m_draft.content);
    m_content->setObjectName(QStringLiteral("socialPostContent"));
    m_content->setTabChangesFocus(true);
    m_content->setFixedHeight(m_content->fontMetrics().lineSpacing() * 4 + 20);
    column->addWidget(new AppFieldFrame(QStringLiteral("Conteúdo"), m_content));
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_generate = makeTextButton(QStringLiteral("Gerar com IA"), box);
    m_generate->setIcon(themedIcon(u"auto_awesome", appColors().sage600));
    connect(m_generate, &QPushButton::clicked, this, &SocialPostFormDialog::generate);
    // The sparkle gives way to a turning arc while the text is written.
    m_generatingIcon = new BusyButtonIcon(m_generate, appColors().sage600);
    row->addWidget(m_generate);
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

QWidget* SocialPostFormDialog::buildDestinations()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(m_input.connected ? QStringLiteral("Publicar em") : QStringLiteral("Redes"), box));
    auto* chips = new QWidget(box);
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // The chip writes straight into the draft's list that `chosen` points to, which lives as long
    // as the dialog. After a click the chip takes its state back from the list, so the two can't
    // disagree.
    const auto addChip
        = [this, chips, flow](const QString& label, const QString& icon, QStringList* chosen, const QString& key) {
              auto* chip = new ConversationFilterChip(label, chips);
              chip->setIconName(icon);
              chip->setSelected(chosen->contains(key));
              connect(chip, &ConversationFilterChip::clicked, this, [chip, chosen, key] {
                  setChosen(*chosen, key, !chip->isSelected());
                  chip->setSelected(chosen->contains(key));
              });
              flow->addWidget(chip);
              m_chips.append(chip);
          };
    // The two kinds of chip fill different lists: channel ids when connected, network keys
    // otherwise.
    if (m_input.connected) {
        for (const QJsonObject& channel : m_input.channels) {
            const QString provider = readText(channel, u"provider");
            const QString platform = socialPlatformLabel(provider);
            const QString name = readText(channel, u"name");
            addChip(platform + QStringLiteral(" · ") + (name.isEmpty() ? platform : name), socialPlatformIcon(provider),
                &m_draft.channelIds, textOf(channel.value(u"id")));
        }
    } else {
        for (const auto& [key, label] : socialNetworkOptions())
            addChip(label, socialPlatformIcon(key), &m_draft.networks, key);
    }
    column->addWidget(chips);
    return box;
}

void SocialPostFormDialog::readFields()
{
    // Must run before anything reads the text, hashtags or media from the draft, since typing and
    // uploads don't update it.
    m_draft.content = m_content->toPlainText();
    m_draft.hashtags = m_hashtags->text();
    m_draft.media = m_media->items();
}

QJsonObject SocialPostFormDialog::body()
{
    // Reads the fields first, which is why the method isn't const: each call also brings the draft
    // up to date.
    readFields();
    return m_draft.body(m_input.connected, m_input.channels);
}

void SocialPostFormDialog::refresh()
{
    // Text, icon and enabled state all follow from the flags, so this can be called at any time
    // and as often as needed.
    m_generate->setEnabled(!m_generating);
    m_generate->setText(m_generating ? QStringLiteral("Gerando…") : QStringLiteral("Gerar com IA"));
    m_generatingIcon->setBusy(m_generating);
    // The written text replaces these two: what were typed meanwhile would be lost.
    m_content->setReadOnly(m_generating);
    m_hashtags->setReadOnly(m_generating);
    if (m_strip)
        m_strip->setUploading(m_uploading);
    // A post saved mid-upload would leave without the file on its way.
    m_save->setEnabled(!m_uploading && !m_saveAction->isSaving());
    // Hiding the field keeps the chosen moment in the draft: going from "Agendado" to "Rascunho"
    // and back shows the same date.
    const bool scheduled = m_draft.status == u"scheduled";
    m_schedule->setVisible(scheduled);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // The draft holds an instant; it is shown in the clinic's time, not in this computer's.
    m_schedule->setValueText(
        m_draft.schedule ? clock.at(*m_draft.schedule).toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
}

void SocialPostFormDialog::save()
{
    // The disabled button isn't enough, as save() is public and can be called without it.
    if (m_uploading || m_saveAction->isSaving())
        return;
    readFields();
    // A problem the draft finds is shown and ends the attempt, with the form still open and
    // nothing sent.
    if (const std::optional<QString> problem = m_draft.problem()) {
        AppNotice::show(this, *problem);
        return;
    }
    const QJsonObject post = isNew() ? body() : changedPost();
    const std::optional<QString> id
        = m_input.post ? jsonIdAsString(m_input.post->value(u"id")) : std::optional<QString>();
    // The task works on copies of the body and id taken now, so typing while the request runs
    // doesn't change what is stored.
    m_saveAction->run([post, id]() -> QCoro::Task<> {
        // An edit that changed nothing sends no request and ends without an error, as a successful
        // save would.
        if (id && post.isEmpty())
            co_return;
        const SocialMarketingApi& api = readProvider(socialMarketingApiProvider);
        QCoro::Task<QJsonObject> write = id ? api.updateSocialPost(*id, post) : api.createSocialPost(post);
        co_await std::move(write);
    });
}

std::shared_ptr<const bool> SocialPostFormDialog::answerLost() const { return m_saveAction->answerLost(); }

QJsonObject SocialPostFormDialog::changedPost()
{
    const QJsonObject post = body();
    QJsonObject changed = changedEntries(m_opened, post);
    // Where the post goes is one choice: a change of the networks or the channels sends both.
    if (changed.contains(u"networks") || changed.contains(u"target_channel_ids")) {
        // For example, adding one channel changes only "target_channel_ids"; "networks" is then
        // added from the full body with its present value. A key the body lacks gives an undefined
        // value, which insert() leaves out of the object.
        for (const char* key : { "networks", "target_channel_ids" })
            changed.insert(QLatin1String(key), post.value(QLatin1String(key)));
    }
    return changed;
}

void SocialPostFormDialog::generate()
{
    if (m_generating)
        return;
    // The brief starts from the text already in the form. Cancelling and confirming an empty brief
    // both end here with the form unchanged.
    whileAlive(this, askSocialPostBrief(this, m_content->toPlainText().trimmed()),
        [this](const std::optional<QString>& brief) {
            if (brief && !brief->isEmpty())
                generateFrom(*brief);
        });
}

void SocialPostFormDialog::generateFrom(const QString& brief)
{
    // Checked again because the brief dialog was open since generate() looked, and another run may
    // have begun meanwhile.
    if (m_generating)
        return;
    // Set before refresh(), which locks the text and hashtags; both the answer and the failure
    // below must clear it and refresh again, or the fields would stay read-only.
    m_generating = true;
    refresh();
    // The chips keep the draft's destinations current, so readFields() isn't needed first.
    const QStringList networks = m_draft.destinationNetworks(m_input.connected, m_input.channels);
    whileAlive(
        this, readProvider(socialMarketingApiProvider).generateSocialContent(brief, networks),
        [this](const QJsonObject& reply) {
            m_generating = false;
            m_content->setPlainText(readText(reply, u"content"));
            // The text is replaced whatever the reply holds, but the typed hashtags stay when it
            // brings none.
            if (const QString tags = generatedHashtagsText(reply); !tags.isEmpty())
                m_hashtags->setText(tags);
            refresh();
        },
        [this](std::exception_ptr error) {
            m_generating = false;
            refresh();
            AppNotice::show(this, socialServiceMessage(error, QStringLiteral("Não foi possível gerar o conteúdo.")));
        });
}

void SocialPostFormDialog::pickMedia()
{
    if (m_uploading)
        return;
    FilePickOptions options;
    options.extensions = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
        QStringLiteral("gif"), QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("webm") };
    whileAlive(this, readProvider(filePickerProvider).pickFiles(this, options),
        [this](const std::optional<QList<ChosenFile>>& chosen) {
            if (!chosen || chosen->isEmpty())
                return;
            // One file is handled per pick: the first of the list.
            const ChosenFile file = chosen->front();
            const QString name = file.name.isEmpty() ? QFileInfo(file.path).fileName() : file.name;
            // The name decides, not the bytes. A video is uploaded as it is; a picture goes
            // through the editor first, so one picked as "foto.webp" leaves as "foto.png".
            if (isSocialVideoFile(name)) {
                upload(file.bytes, name, false);
                return;
            }
            // Leaving the editor without a picture uploads nothing.
            whileAlive(this, editMediaPicture(this, file.bytes), [this, name](const std::optional<QByteArray>& png) {
                if (png)
                    upload(*png, pngName(name), true);
            });
        });
}

void SocialPostFormDialog::upload(QByteArray bytes, QString fileName, bool picture)
{
    // Picking and editing take time, so an upload may have started since pickMedia() checked; only
    // one runs at once.
    if (m_uploading)
        return;
    m_uploading = true;
    refresh();
    whileAlive(
        this, readProvider(socialMarketingApiProvider).uploadPostizMedia(bytes, fileName),
        [this, bytes, picture](const QJsonObject& media) {
            m_uploading = false;
            // The picture's own bytes are kept beside the service's answer so its tile can show
            // them without a download. A video passes an empty array, and its tile shows the
            // camera mark.
            m_media->append(media, picture ? bytes : QByteArray());
            refresh();
        },
        [this](std::exception_ptr error) {
            m_uploading = false;
            refresh();
            AppNotice::show(this, socialServiceMessage(error, QStringLiteral("Não foi possível enviar a mídia.")));
        });
}

void SocialPostFormDialog::pickSchedule()
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // "Today" is the clinic's day, which near midnight can differ from this computer's. The picker
    // opens on the day already scheduled, or else on tomorrow, and goes up to 365 days ahead.
    const QDate today = clock.today();
    const QDate initial
        = m_draft.schedule ? clock.at(*m_draft.schedule).date() : clock.at(clock.currentInstant().addDays(1)).date();
    whileAlive(this, showAppDatePicker(this, today, initial, today.addDays(scheduleDaysAhead)),
        [this](const std::optional<QDate>& day) {
            if (!day)
                return;
            const QDate chosen = *day;
            whileAlive(
                this, showAppTimePicker(this, defaultScheduleTime), [this, chosen](const std::optional<QTime>& at) {
                    const ClinicClock& clinic = readProvider(clinicClockProvider);
                    // Closing the time picker without an answer still schedules the chosen day, at
                    // 18:00. The clinic's local time is stored as UTC: for a clinic three hours
                    // behind UTC, 18:00 becomes 21:00.
                    m_draft.schedule = clinic.toUtc(QDateTime(chosen, at.value_or(defaultScheduleTime)));
                    refresh();
                });
        });
}

QCoro::Task<FormDialogEnd> showSocialPostForm(QWidget* context, SocialPostFormInput input)
{
    auto* dialog = new SocialPostFormDialog(context, std::move(input));
    // Taken before the dialog runs, as the dialog may be gone once it ends; the shared pointer
    // keeps the flag readable without it.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, SocialPostFormDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

QCoro::Task<std::optional<QString>> askSocialPostBrief(QWidget* context, QString current)
{
    FormDialogSizing sizing;
    sizing.requestedWidth = 420;
    auto* dialog = new AppFormDialog(context, QStringLiteral("Gerar com IA"), sizing);
    dialog->setObjectName(QStringLiteral("socialPostBriefDialog"));
    auto* brief = new QPlainTextEdit(current);
    brief->setObjectName(QStringLiteral("socialPostBrief"));
    brief->setPlaceholderText(QStringLiteral("Ex.: avaliação gratuita de estética facial esta semana"));
    brief->setTabChangesFocus(true);
    brief->setFixedHeight(brief->fontMetrics().lineSpacing() * 3 + 20);
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Sobre o que é o post?"), brief));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* run = makeFilledButton(QStringLiteral("Gerar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Closes with the text even when it is blank, so the caller can tell an empty brief from a
    // cancelled one, which gives nullopt.
    QObject::connect(
        run, &QPushButton::clicked, dialog, [dialog, brief] { dialog->closeWith(brief->toPlainText().trimmed()); });
    dialog->setActions({ cancel, run });
    brief->setFocus();
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, socialPostBriefKey);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString().trimmed();
}

} // namespace oravela

#include "moc_social_post_form_dialog.cpp"
