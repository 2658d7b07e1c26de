/*
 * Shows the document groups an Asaas account must supply and lets the user add, replace or remove
 * the files the service accepts here. The dialog keeps its own copy of the groups and redraws the
 * whole list from it whenever a change starts or ends. Each action first waits for a picker or a
 * confirmation, then looks its group up again and passes a write to sendChange, which starts it
 * under an attempt key; changeGroupFiles awaits it and stores the new file list. One busy key
 * marks the change in flight, disables the other actions and holds the dialog open.
 */
#include "features/payment_settings/widgets/asaas_documents_dialog.h"

#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/api/retried_write.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/device/camera_devices.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_settings/widgets/asaas_readiness_indicator.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace oravela {

namespace {

// Either sign is enough: a group that carries an onboarding address counts as hosted even when its
// submission mode says otherwise or is missing.
bool isHostedGroup(const QJsonObject& group)
{
    return readText(group, u"submission_mode") == u"hosted" || !readText(group, u"onboarding_url").isEmpty();
}

// Settled groups need nothing more from the user, so groupCard leaves out their sending controls.
bool isSettledGroup(const QJsonObject& group)
{
    const QString status = readText(group, u"status");
    return status == u"approved" || status == u"ignored";
}

// A lost answer may have stored or removed the file: it is told as unknown, not as refused.
QString documentFailure(std::exception_ptr error, const QString& fallback)
{
    return writeFailureText(std::move(error), fallback);
}

// Only an https address of the provider's page is handed to the browser.
void openOnboarding(QWidget* context, const QString& address)
{
    // The checks run left to right, so the opener is called just for a valid https address; a
    // refused address and a failed opening end in the same notice.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || !openServiceLink(address))
        AppNotice::info(context, QStringLiteral("Não foi possível abrir o envio de documentos."));
}

QString jpegName(const QString& fileName)
{
    // The last dot decides: "foto.final.png" becomes "foto.final.jpg". With no dot, or with one at
    // the very start as in ".png", there is no usable base name and the fixed one is taken.
    const QString trimmed = fileName.trimmed();
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QStringLiteral("documento.jpg");
    return trimmed.left(dot) + QStringLiteral(".jpg");
}

// The same file sent again to the same place is the retry of the first send.
QByteArray sendAttempt(const QString& busyKey, const PickedFile& document)
{
    // Target, file name and content hash together identify a send. Choosing another file, or the
    // same file for another group, gives a different key; the digest stands in for bytes that may
    // run to megabytes.
    return busyKey.toUtf8() + '\n' + document.fileName.toUtf8() + '\n'
        + QCryptographicHash::hash(document.bytes, QCryptographicHash::Sha256);
}

} // namespace

// Yields the file ready to send, or none after telling the user why. With asImage the picture is
// decoded and written again as JPEG under a .jpg name; otherwise bytes and name go unchanged.
std::optional<PickedFile> accountDocumentFromPath(QWidget* context, const QString& path, bool asImage)
{
    const QFileInfo info(path);
    const auto tooBig = [context] {
        AppNotice::error(context, QStringLiteral("O arquivo deve ter no máximo 10 MB."));
        return std::nullopt;
    };
    // A file sent as it is is measured before anything is read, so a huge one is never loaded; an image is
    // measured once re-encoded, as that is what is sent (a large photo usually shrinks well under the limit).
    if (!asImage && info.size() > maxAccountDocumentBytes)
        return tooBig();
    // QFileInfo also reports size 0 for a path that does not exist, so a vanished file ends here
    // as well.
    if (info.size() == 0) {
        AppNotice::error(context, QStringLiteral("Não foi possível ler o arquivo escolhido."));
        return std::nullopt;
    }
    if (asImage) {
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull()) {
            AppNotice::error(context, QStringLiteral("Não foi possível abrir o arquivo: ") + reader.errorString());
            return std::nullopt;
        }
        // Limits the longer side and keeps the proportions: 4000 by 3000 becomes 2400 by 1800. The
        // condition matters because scaling without it would enlarge smaller pictures.
        if (image.width() > 2400 || image.height() > 2400)
            image = image.scaled(2400, 2400, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPEG", 90) || bytes.isEmpty()) {
            AppNotice::error(context, QStringLiteral("Não foi possível ler o arquivo escolhido."));
            return std::nullopt;
        }
        if (bytes.size() > maxAccountDocumentBytes)
            return tooBig();
        return PickedFile { bytes, jpegName(info.fileName()) };
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AppNotice::error(context, QStringLiteral("Não foi possível abrir o arquivo: ") + file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll has no error result of its own; an empty array is how a read that failed after a
    // successful open shows up.
    if (bytes.isEmpty()) {
        AppNotice::error(context, QStringLiteral("Não foi possível ler o arquivo escolhido."));
        return std::nullopt;
    }
    return PickedFile { bytes, info.fileName() };
}

// Copies the groups and the reasons out of the readiness, so later changes in the dialog do not
// touch the caller's object. The first render comes last because it needs the list layout, the
// scroll area, the close button and the height limit.
AsaasDocumentsDialog::AsaasDocumentsDialog(QWidget* context, QString accountId, const QJsonObject& readiness)
    : AppDialog(dialogParentFor(context))
    , m_accountId(std::move(accountId))
    , m_groups(readList(readiness, u"documents"))
{
    setObjectName(QStringLiteral("asaasDocumentsDialog"));
    for (const QString& reason : readTexts(readiness, u"reject_reasons")) {
        if (!reason.trimmed().isEmpty())
            m_rejectReasons.append(reason);
    }
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 760)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new AppDialogTitle(QStringLiteral("Documentos da conta Asaas"), this));
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    // The list may take 68% of the parent window's height: 680 of 1000 pixels. Without a window,
    // m_maxHeight keeps the value it already had.
    if (QWidget* window = dialogParentFor(context))
        m_maxHeight = int(window->height() * 0.68);
    scroll->setMaximumHeight(m_maxHeight);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(12);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    auto* close = makeTextButton(QStringLiteral("Fechar"), this);
    m_close = close;
    // The dialog's answer tells whether at least one change was stored while it was open.
    connect(close, &QPushButton::clicked, this, [this] { closeWith(m_changed); });
    layout->addWidget(close, 0, Qt::AlignRight);
    // The guard's condition holds while no change is in flight, matching the close button that
    // render disables.
    setLeaveGuard([this] { return m_busyKey.isEmpty(); }, [] {});
    render();
}

// Both the start and the end of a change pass through here. The cards and rows read m_busyKey as
// they are built, so a new key shows up only after the redraw.
void AsaasDocumentsDialog::setBusy(QString key)
{
    m_busyKey = std::move(key);
    render();
}

// Rebuilds the list from m_groups, m_rejectReasons and m_busyKey. It deletes the buttons too, so
// it must not run directly inside the click of one of them; upload, replace and remove each wait
// on a dialog before they get as far as setBusy.
void AsaasDocumentsDialog::render()
{
    QWidget* content = m_list->parentWidget();
    // takeAt hands over the layout item but not the widget it holds, so both are deleted. The
    // stretch at the end has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_close->setEnabled(m_busyKey.isEmpty());
    m_list->addWidget(mutedPaymentText(
        QStringLiteral("Cada item vai pelo caminho que o Asaas indica abaixo: uns sobem por aqui (PDF, JPG ou PNG, até "
                       "10 MB), e identidade e selfie são enviados no Asaas mesmo, pelo acesso que o titular recebeu "
                       "por e-mail e SMS ao abrir a conta."),
        13, content));
    if (!m_rejectReasons.isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("Motivo da recusa"), content);
        heading->setProperty("textRole", QStringLiteral("subtitle"));
        m_list->addWidget(heading);
        for (const QString& reason : std::as_const(m_rejectReasons)) {
            auto* line = new QLabel(reason, content);
            // The reasons come from the service; as plain text, any markup in them is shown
            // literally instead of being interpreted.
            line->setTextFormat(Qt::PlainText);
            line->setWordWrap(true);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
            m_list->addWidget(line);
        }
    }
    if (m_groups.isEmpty())
        m_list->addWidget(mutedPaymentText(QStringLiteral("Nenhum documento solicitado neste momento."), 14, content));
    for (int index = 0; index < m_groups.size(); ++index)
        m_list->addWidget(groupCard(index, m_groups.at(index), content));
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    m_list->addStretch(1);
    // Drawn again inside a dialog already shown: the new parts show with it.
    for (int index = 0; index < m_list->count(); ++index) {
        // The stretch item answers null here, hence the check.
        if (QWidget* part = m_list->itemAt(index)->widget())
            part->show();
    }
    // As tall as the groups need, up to the cap; past it the content scrolls.
    m_scroll->setMinimumHeight(std::min(content->sizeHint().height(), m_maxHeight));
}

// Draws the title with its status, the description, the files, and then one of three endings: a
// button to the hosted page, a line explaining that the sending happens elsewhere, or the upload
// button. Handlers carry the group's index, not the group, because its contents can change between
// drawing and sending.
QWidget* AsaasDocumentsDialog::groupCard(int groupIndex, const QJsonObject& group, QWidget* parent)
{
    const PaymentSettingsCard card = makePaymentSettingsCard(parent, 8);
    card.card->setObjectName(QStringLiteral("documentGroup"));
    QWidget* inside = card.column->parentWidget();
    auto* titleRow = new QWidget(inside);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    const QString title = readText(group, u"title");
    auto* titleLabel = new QLabel(title.isEmpty() ? QStringLiteral("Documento") : title, titleRow);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setProperty("textRole", QStringLiteral("subtitle"));
    titleLayout->addWidget(titleLabel, 1);
    const QString status = readText(group, u"status");
    titleLayout->addWidget(new StatusBadge(documentStatusLabel(status), documentStatusTone(status), {}, titleRow));
    card.column->addWidget(titleRow);
    const QString description = readText(group, u"description").trimmed();
    if (!description.isEmpty())
        card.column->addWidget(mutedPaymentText(description, 12, inside));
    const bool hosted = isHostedGroup(group);
    const JsonList files = readList(group, u"files");
    for (int fileIndex = 0; fileIndex < files.size(); ++fileIndex)
        card.column->addWidget(fileRow(groupIndex, fileIndex, files.at(fileIndex), hosted, inside));
    // Returns before the endings, but after the files, so a settled group still lists what it
    // holds.
    if (isSettledGroup(group))
        return card.card;
    // One change at a time for the whole dialog: while some key is set, the buttons of the other
    // groups are disabled too.
    const bool idle = m_busyKey.isEmpty();
    const QString address = readText(group, u"onboarding_url");
    if (hosted && !address.isEmpty()) {
        auto* open = makeTonalButton(QStringLiteral("Abrir envio seguro"), inside);
        open->setIcon(themedIcon(u"open_in_new", appColors().ink));
        open->setEnabled(idle);
        // The address is captured by value, since the group passed in is a reference into
        // m_groups, whose entries are replaced after a change.
        connect(open, &QPushButton::clicked, this, [this, address] { openOnboarding(this, address); });
        card.column->addWidget(open, 0, Qt::AlignLeft);
    } else if (hosted) {
        auto* line = new QWidget(inside);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(paymentIcon(QStringLiteral("lock"), appColors().inkMuted, 16, line), 0, Qt::AlignTop);
        row->addWidget(mutedPaymentText(QStringLiteral("Este item é enviado pelo próprio Asaas, no link que chega para "
                                                       "o titular por e-mail — não sobe por aqui."),
                           12, line),
            1);
        card.column->addWidget(line);
    } else {
        // Must be built exactly as upload builds its key: for the id "7" both give "group:7". If
        // they differed, the button would stay on its idle wording during the upload.
        const bool uploading = m_busyKey == QStringLiteral("group:") + readText(group, u"id");
        auto* add = makeOutlinedButton(
            uploading ? QStringLiteral("Enviando...") : QStringLiteral("Adicionar arquivo"), inside);
        add->setObjectName(QStringLiteral("documentAdd"));
        add->setIcon(themedIcon(u"upload", appColors().ink));
        add->setEnabled(idle);
        connect(add, &QPushButton::clicked, this, [this, groupIndex] { whileAlive(this, upload(groupIndex), [] {}); });
        card.column->addWidget(add, 0, Qt::AlignLeft);
    }
    return card.card;
}

// One line per file, numbered from 1 while the index handed to the actions counts from 0. Files of
// a hosted group get their status without the replace and remove buttons.
QWidget* AsaasDocumentsDialog::fileRow(
    int groupIndex, int fileIndex, const QJsonObject& file, bool hosted, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("documentFile"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Arquivo %1").arg(fileIndex + 1), row));
    const QString status = readText(file, u"status");
    layout->addWidget(new StatusBadge(documentStatusLabel(status), documentStatusTone(status), {}, row));
    layout->addStretch(1);
    if (hosted)
        return row;
    const bool idle = m_busyKey.isEmpty();
    // replace and remove use the same "file:" key, so the hourglass appears on this button during
    // a removal as well.
    const bool working = m_busyKey == QStringLiteral("file:") + readText(file, u"id");
    auto* replaceButton = new AppIconButton(AppIconKind::add, QStringLiteral("Substituir arquivo"), row, 18);
    replaceButton->setIconName(working ? QStringLiteral("hourglass") : QStringLiteral("drive_file_rename_outline"));
    replaceButton->setEnabled(idle);
    connect(replaceButton, &QAbstractButton::clicked, this,
        [this, groupIndex, fileIndex] { whileAlive(this, replace(groupIndex, fileIndex), [] {}); });
    layout->addWidget(replaceButton);
    auto* removeButton = new AppIconButton(AppIconKind::add, QStringLiteral("Remover arquivo"), row, 18);
    removeButton->setIconName(QStringLiteral("delete"));
    removeButton->setIconColor(appColors().danger);
    removeButton->setEnabled(idle);
    connect(removeButton, &QAbstractButton::clicked, this,
        [this, groupIndex, fileIndex] { whileAlive(this, remove(groupIndex, fileIndex), [] {}); });
    layout->addWidget(removeButton);
    return row;
}

// Asks for the source and gives back a file ready to send. None means there is nothing to send:
// either the user backed out, or the step that failed has already shown its notice, so callers
// simply stop.
QCoro::Task<std::optional<PickedFile>> AsaasDocumentsDialog::pickDocument()
{
    // The dialog may be destroyed while a task is suspended. The guarded pointer is checked after
    // each wait, before this is touched again.
    QPointer self(this);
    QList<AppChoiceOption> choices;
    // The photo is offered while the computer has a camera.
    if (cameraPresent())
        choices.append({ QStringLiteral("camera"), AppIconKind::camera, QStringLiteral("Tirar foto"), {} });
    choices.append({ QStringLiteral("image"), AppIconKind::photoLibrary, QStringLiteral("Escolher imagem"), {} });
    choices.append({ QStringLiteral("pdf"), AppIconKind::pictureAsPdf, QStringLiteral("Escolher arquivo (PDF)"), {} });
    const QString subtitle;
    const QString title = QStringLiteral("Adicionar documento");
    const std::optional<QVariant> choice = co_await showAppChoiceDialog(this, choices, subtitle, title);
    if (!self || !choice)
        co_return std::nullopt;
    if (choice->toString() == u"camera") {
        QCoro::Task<std::optional<PickedFile>> photographing = photographDocument();
        co_return co_await std::move(photographing);
    }
    // Decides how the file is treated, not merely which types are listed: an image choice is
    // re-encoded, while a JPG or PNG picked through the file choice is sent as it is and so
    // measured by its size on disk.
    const bool image = choice->toString() == u"image";
    FilePickOptions options;
    options.extensions = image
        ? QStringList { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png") }
        : QStringList { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png") };
    const std::optional<QStringList> paths = co_await readProvider(filePickerProvider).pickPaths(this, options);
    if (!self || !paths || paths->isEmpty())
        co_return std::nullopt;
    // A single document goes out per action, so further paths are ignored.
    co_return accountDocumentFromPath(this, paths->first(), image);
}

// The camera already delivers JPEG bytes, so they skip accountDocumentFromPath and its
// re-encoding; the size limit therefore has to be checked here again.
QCoro::Task<std::optional<PickedFile>> AsaasDocumentsDialog::photographDocument()
{
    QPointer self(this);
    QCoro::Task<CameraPhoto> capture = captureCameraPhoto(this, CameraShot { CameraSide::front, 2400, 90 });
    const CameraPhoto photo = co_await std::move(capture);
    // Backing out is silent, whereas a capture that ended without a photo for another reason shows
    // its failure text below.
    if (!self || photo.outcome == CameraPhoto::Outcome::cancelled)
        co_return std::nullopt;
    if (!photo.hasPhoto()) {
        AppNotice::error(this, QStringLiteral("Não foi possível abrir o arquivo: ") + photo.failure);
        co_return std::nullopt;
    }
    if (photo.jpeg.size() > maxAccountDocumentBytes) {
        AppNotice::error(this, QStringLiteral("O arquivo deve ter no máximo 10 MB."));
        co_return std::nullopt;
    }
    co_return PickedFile { photo.jpeg, QStringLiteral("documento.jpg") };
}

namespace {

// The files of a group once the service stored a new one (at the end, or in the place of the one replaced).
QCoro::Task<QJsonArray> asaasFilesWithDocument(QCoro::Task<QJsonObject> storing, QJsonArray files, int at)
{
    const QJsonObject answer = co_await std::move(storing);
    // An answer without the stored document cannot be listed. Throwing sends it down the same path
    // as a failed request, and the group's files stay as they were.
    if (!answer.value(u"document").isObject())
        throw std::runtime_error("document missing");
    // The position selects between the two uses. With two files, upload passes 2 and the document
    // is appended as the third; replace passes 0 or 1 and overwrites that entry.
    if (at < files.size())
        files[at] = answer.value(u"document");
    else
        files.append(answer.value(u"document"));
    co_return files;
}

// The entry is dropped once the service has answered; if the removal throws, the list is not
// changed. The position must be valid, which remove ensures by finding the file's id at that index
// first.
QCoro::Task<QJsonArray> asaasFilesWithout(QCoro::Task<void> removing, QJsonArray files, int at)
{
    co_await std::move(removing);
    files.removeAt(at);
    co_return files;
}

} // namespace

QCoro::Task<> AsaasDocumentsDialog::upload(int groupIndex)
{
    QPointer self(this);
    const std::optional<PickedFile> document = co_await pickDocument();
    // The index was captured when the card was drawn, so it is checked against the current groups
    // after the wait. The id is read just after that, from the group as it now stands.
    if (!self || !document || groupIndex >= m_groups.size())
        co_return;
    const QString groupId = readText(m_groups.at(groupIndex), u"id");
    if (groupId.isEmpty())
        co_return;
    // A copy taken before the request; the stored document is added to it and the result replaces
    // the group's list.
    const QJsonArray files = readArray(m_groups.at(groupIndex), u"files");
    const QString busyKey = QStringLiteral("group:") + groupId;
    const GroupFilesChange change { groupIndex, busyKey, QStringLiteral("Documento enviado para análise."),
        QStringLiteral("Não foi possível enviar o documento."), sendAttempt(busyKey, *document) };
    // Nothing is sent yet: the lambda is the write that sendChange will call. It owns copies of
    // the account id, the group id, the document and the files, so it does not reach back into the
    // dialog.
    QCoro::Task<> sending = sendChange(change, [accountId = m_accountId, groupId, document = *document, files] {
        return asaasFilesWithDocument(
            readProvider(patientPaymentSettingsApiProvider).uploadAsaasAccountDocument(accountId, groupId, document),
            files, int(files.size()));
    });
    co_await std::move(sending);
}

// Follows the same course as upload, but the busy key and the request address one file, and the
// position is that file's own, so the answer takes its place.
QCoro::Task<> AsaasDocumentsDialog::replace(int groupIndex, int fileIndex)
{
    QPointer self(this);
    const std::optional<PickedFile> document = co_await pickDocument();
    if (!self || !document || groupIndex >= m_groups.size())
        co_return;
    const QJsonArray files = readArray(m_groups.at(groupIndex), u"files");
    // An index past the end gives an empty id, which the next check treats like a file without
    // one: no request is made.
    const QString fileId = fileIndex < files.size() ? readText(files.at(fileIndex).toObject(), u"id") : QString();
    if (fileId.isEmpty())
        co_return;
    const QString busyKey = QStringLiteral("file:") + fileId;
    const GroupFilesChange change { groupIndex, busyKey, QStringLiteral("Documento substituído e reenviado."),
        QStringLiteral("Não foi possível substituir o documento."), sendAttempt(busyKey, *document) };
    QCoro::Task<> sending
        = sendChange(change, [accountId = m_accountId, fileId, document = *document, files, fileIndex] {
              return asaasFilesWithDocument(readProvider(patientPaymentSettingsApiProvider)
                                                .replaceAsaasAccountDocument(accountId, fileId, document),
                  files, fileIndex);
          });
    co_await std::move(sending);
}

// Asks first, since the removal cannot be undone from here other than by sending the file again.
// After the confirmation it resolves the file as replace does.
QCoro::Task<> AsaasDocumentsDialog::remove(int groupIndex, int fileIndex)
{
    QPointer self(this);
    const ConfirmOptions question { QStringLiteral("Remover documento"),
        QStringLiteral("O arquivo será removido do Asaas e precisará ser enviado novamente para concluir a validação. "
                       "Continuar?"),
        QStringLiteral("Remover") };
    const bool confirmed = co_await confirmAction(this, question);
    if (!self || !confirmed || groupIndex >= m_groups.size())
        co_return;
    const QJsonArray files = readArray(m_groups.at(groupIndex), u"files");
    const QString fileId = fileIndex < files.size() ? readText(files.at(fileIndex).toObject(), u"id") : QString();
    if (fileId.isEmpty())
        co_return;
    const QString busyKey = QStringLiteral("file:") + fileId;
    // A removal has no content to tell apart, so the busy key alone serves as its attempt key, and
    // removing the same file again counts as the same attempt.
    const GroupFilesChange change { groupIndex, busyKey, QStringLiteral("Documento removido."),
        QStringLiteral("Não foi possível remover o documento."), busyKey.toUtf8() };
    QCoro::Task<> sending = sendChange(change, [accountId = m_accountId, fileId, files, fileIndex] {
        return asaasFilesWithout(
            readProvider(patientPaymentSettingsApiProvider).deleteAsaasAccountDocument(accountId, fileId), files,
            fileIndex);
    });
    co_await std::move(sending);
}

// The write starts inside its action: sent again after a lost answer, it goes under the first keys.
QCoro::Task<> AsaasDocumentsDialog::sendChange(GroupFilesChange change, std::function<QCoro::Task<QJsonArray>()> write)
{
    // The optional lets the task be created inside the guarded block and still live after it.
    // QCoro tasks start running at once, so the request begins while the guard is active, and the
    // guard is gone before this coroutine first suspends.
    std::optional<QCoro::Task<QJsonArray>> files;
    {
        const WriteActionGuard keys(m_sends.begin(change.attempt));
        files.emplace(write());
    }
    // This task starts at once too, so the dialog is marked busy before control returns to the
    // event loop and another click can arrive.
    QCoro::Task<> changing = changeGroupFiles(std::move(change), std::move(*files));
    co_await std::move(changing);
}

// The row stays busy while the service works; its answer becomes the group's files, which wait for the
// provider's review again (or were not sent once none is left). A failure is told in the action's words.
QCoro::Task<> AsaasDocumentsDialog::changeGroupFiles(GroupFilesChange change, QCoro::Task<QJsonArray> files)
{
    QPointer self(this);
    setBusy(change.busyKey);
    try {
        const QJsonArray changed = co_await std::move(files);
        if (!self)
            co_return;
        // The group is read after the wait, changed as a copy and written back whole, so m_groups
        // holds either the old state or the finished one.
        QJsonObject group = m_groups.at(change.groupIndex);
        // A replacement keeps the count the service gave.
        if (changed.size() != readArray(group, u"files").size())
            group.insert(QStringLiteral("file_count"), changed.size());
        // Has to follow the count comparison above, which needs the old list still in the group.
        group.insert(QStringLiteral("files"), changed);
        // Removing the last file gives "not_sent"; an upload, a replacement or a removal that
        // leaves files gives "pending", whatever the status was before.
        group.insert(
            QStringLiteral("status"), changed.isEmpty() ? QStringLiteral("not_sent") : QStringLiteral("pending"));
        m_groups[change.groupIndex] = group;
        m_changed = true;
        AppNotice::success(this, change.success);
    } catch (...) {
        // With the dialog gone there is nobody to tell, and the error ends here. Otherwise it is
        // recorded under the attempt key that began the send, then shown.
        if (self) {
            m_sends.failed(change.attempt, std::current_exception());
            AppNotice::error(this, documentFailure(std::current_exception(), change.failure));
        }
    }
    // Reached after success and after failure alike, so the buttons come back in both cases; this
    // redraw is also what makes the new files visible.
    if (self)
        setBusy({});
}

// Finishes when the dialog closes. Its answer is not passed on, so a caller that wants the new
// state has to load it again.
QCoro::Task<> showAsaasDocumentsDialog(QWidget* context, QString accountId, QJsonObject readiness)
{
    co_await runAppDialog(
        new AsaasDocumentsDialog(context, std::move(accountId), readiness), QStringLiteral("asaas_documents"));
}

} // namespace oravela

#include "moc_asaas_documents_dialog.cpp"
