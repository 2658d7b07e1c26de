/*
 * Loads one print template, lets the user edit it beside a live preview and saves it. The shared
 * state is `m_layout`: the tabs or the wristband form write to it, changed() passes it to the
 * preview, and saveTask() builds the request from it. Images take a second path, from a picked
 * file or the image cache through imageChanged() and imageFor() into the preview. Loading comes
 * first, since the editor widgets exist only after it succeeds and other methods test for them.
 * Wristbands get a short form and a placeholder instead of tabs and preview.
 */
#include "features/print_templates/screens/print_template_builder_screen.h"

#include "core/api/file/file_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/request_owner.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "features/print_templates/models/print_template_keys.h"
#include "features/print_templates/widgets/print_template_live_preview.h"
#include "features/print_templates/widgets/print_template_tabs.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace oravela {

namespace {

// Both answers travel together, so the screen receives the template and the storage setting or, if
// either request fails, neither.
struct LoadedTemplate
{
    PrintTemplateLayout layout;
    bool storageEnabled = false;
};

// Takes the APIs and its own copy of the id, not the screen, so nothing here touches a widget that
// may have been closed between the two requests.
QCoro::Task<LoadedTemplate> fetchTemplate(const PrintSettingsApi* templates, const FileApi* files, QString id)
{
    const QJsonObject record = co_await templates->getPrintTemplate(id);
    const QJsonObject storage = co_await files->getFilesStorageConfig();
    co_return LoadedTemplate { readPrintTemplate(record), storage.value(u"enabled") == QJsonValue(true) };
}

} // namespace

PrintTemplateBuilderScreen::PrintTemplateBuilderScreen(QString templateId, QWidget* parent)
    : QWidget(parent)
    , m_templateId(std::move(templateId))
{
    setObjectName(QStringLiteral("printTemplateBuilderScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    m_body = new QStackedWidget(this);
    m_body->addWidget(LoadingState::spinner(m_body));
    m_error = new QLabel(m_body);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_body->addWidget(m_error);
    column->addWidget(m_body, 1);
    // Images arrive at any time after being requested; each arrival rebuilds the preview inputs,
    // and the new pixels are picked up from the cache then.
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, [this] { changed(); });
    refreshButtons();
    // Must stay last. A QCoro task runs at once up to its first suspension, and without a session
    // load() never suspends: it finishes inside this constructor and uses the error label, the
    // stack and the buttons.
    whileAlive(this, load(), [] {});
}

PrintTemplateBuilderScreen::~PrintTemplateBuilderScreen() = default;

QWidget* PrintTemplateBuilderScreen::buildTopBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("builderTopBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 16, 8);
    m_close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), bar);
    m_close->setObjectName(QStringLiteral("builderClose"));
    connect(m_close, &AppIconButton::clicked, this, &PrintTemplateBuilderScreen::close);
    row->addWidget(m_close);
    m_title = new QLabel(QStringLiteral("Editar modelo"), bar);
    m_title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    row->addWidget(m_title, 1);
    m_save = new QPushButton(QStringLiteral("Salvar"), bar);
    m_save->setObjectName(QStringLiteral("builderSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    m_saveSpinner = BusySpinner::inside(m_save);
    connect(m_save, &QPushButton::clicked, this, &PrintTemplateBuilderScreen::save);
    row->addWidget(m_save);
    return bar;
}

QCoro::Task<> PrintTemplateBuilderScreen::load()
{
    // The screen can be destroyed while the requests run. This pointer lives in the coroutine and
    // turns null then, so it is tested after the wait, on success and on failure alike, before any
    // member is touched.
    QPointer<PrintTemplateBuilderScreen> self(this);
    if (!readProvider(authProvider).isAuthenticated()) {
        m_loadError = QStringLiteral("Sessão expirada. Entre novamente para usar o editor.");
    } else {
        try {
            const RequestOwnerGuard owner(this);
            QCoro::Task<LoadedTemplate> fetch
                = fetchTemplate(&readProvider(printSettingsApiProvider), &readProvider(fileApiProvider), m_templateId);
            LoadedTemplate loaded = co_await std::move(fetch);
            if (!self)
                co_return;
            m_layout = std::move(loaded.layout);
            m_storageEnabled = loaded.storageEnabled;
        } catch (...) {
            if (!self)
                co_return;
            m_loadError = QStringLiteral("Não foi possível abrir o editor de modelos.");
        }
    }
    // Both outcomes meet here. A load error stays set and keeps saving disabled, because there is
    // no loaded template to save.
    m_loading = false;
    if (m_loadError) {
        m_error->setText(*m_loadError);
        m_body->setCurrentWidget(m_error);
    } else {
        showEditor();
    }
    refreshButtons();
}

// Runs after a successful load, as it chooses its widgets by the loaded `m_layout`. The tabs are
// created before the preview because a tap on a preview section is connected to them.
void PrintTemplateBuilderScreen::showEditor()
{
    m_title->setText(m_layout.wristband ? QStringLiteral("Editar pulseira") : QStringLiteral("Editar modelo"));
    m_editor = new QWidget(m_body);
    m_split = new QBoxLayout(QBoxLayout::LeftToRight, m_editor);
    m_split->setContentsMargins(0, 0, 0, 0);
    m_split->setSpacing(0);
    if (m_layout.wristband) {
        m_panel = buildWristbandForm();
    } else {
        m_tabs = new PrintTemplateTabs(
            m_layout, m_storageEnabled, [this] { changed(); }, [this](const QString& key) { imageChanged(key); },
            m_editor);
        m_panel = m_tabs;
    }
    auto* divider = new QFrame(m_editor);
    divider->setFrameShape(QFrame::VLine);
    divider->setObjectName(QStringLiteral("builderDivider"));
    m_previewPane = new QScrollArea(m_editor);
    m_previewPane->setWidgetResizable(true);
    m_previewPane->setFrameShape(QFrame::NoFrame);
    // `m_preview` is left unset for a wristband, which is why changed() tests it first.
    if (m_layout.wristband) {
        auto* placeholder = new QLabel(QStringLiteral("Editor visual disponível apenas no navegador."));
        placeholder->setAlignment(Qt::AlignCenter);
        m_previewPane->setWidget(placeholder);
    } else {
        m_preview = new PrintTemplateLivePreview;
        connect(m_preview, &PrintTemplateLivePreview::sectionTapped, m_tabs, &PrintTemplateTabs::reveal);
        m_previewPane->setWidget(m_preview);
        // Asks for the stored images up front. Those not yet in the cache appear later through the
        // imageReady connection.
        for (const QString& key : printImageKeys())
            imageChanged(key);
    }
    // Panel, divider and preview take places 0, 1 and 2, the order arrange() relies on when it
    // moves them.
    m_split->addWidget(m_panel);
    m_split->addWidget(divider);
    m_split->addWidget(m_previewPane, 1);
    m_body->addWidget(m_editor);
    m_body->setCurrentWidget(m_editor);
    // Resizes before this point found no splitter and changed nothing, so the current width has to
    // be applied now.
    arrange();
    changed();
}

// The fields write straight into `m_layout` and do not call changed(), as a wristband has no live
// preview to refresh.
QWidget* PrintTemplateBuilderScreen::buildWristbandForm()
{
    auto* scroll = new QScrollArea(m_editor);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 16, 16, 16);
    auto* name = new QLineEdit(m_layout.name, form);
    name->setObjectName(QStringLiteral("templateName"));
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { m_layout.name = text; });
    column->addWidget(new AppFieldFrame(QStringLiteral("Nome do modelo"), name, form));
    auto* isDefault
        = new AppSwitchRow(QStringLiteral("Modelo padrão (já vem escolhido na impressão)"), QString(), form);
    isDefault->toggle()->setObjectName(QStringLiteral("templateDefault"));
    // Set before the signal is connected, so showing the loaded value does not count as an edit.
    isDefault->toggle()->setChecked(m_layout.isDefault);
    connect(isDefault->toggle(), &AppSwitch::toggled, this, [this](bool on) { m_layout.isDefault = on; });
    column->addWidget(isDefault);
    auto* hint = new QLabel(
        QStringLiteral(
            "Ajuste a largura e a altura da etiqueta (em mm, no topo do editor) para a sua impressora térmica "
            "(Zebra, Gainscha…). Use o editor ao lado para posicionar a logo, os dados do paciente e o QR. O "
            "botão Prévia mostra o rótulo com dados de exemplo. A logo vem da identidade da clínica "
            "(Configurações → Impressão)."),
        form);
    hint->setWordWrap(true);
    hint->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(hint);
    column->addStretch(1);
    scroll->setWidget(form);
    return scroll;
}

void PrintTemplateBuilderScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Can be called repeatedly and at any width; each call puts the whole arrangement in place again,
// whichever one was there before.
void PrintTemplateBuilderScreen::arrange()
{
    m_sideBySide = width() >= sideBySideFrom;
    if (!m_split)
        return;
    m_split->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The preview goes first when the two are stacked.
    m_split->removeWidget(m_previewPane);
    // Each widget is taken out before it is inserted, so the index counts only the other two.
    // Going from side by side to stacked: panel, divider, preview becomes preview, panel, divider,
    // and after the panel moves to 2, preview, divider, panel. The divider ends in the middle both
    // ways, and the stretch goes to the preview side by side and to the panel when stacked.
    m_split->insertWidget(m_sideBySide ? 2 : 0, m_previewPane, m_sideBySide ? 1 : 0);
    m_split->removeWidget(m_panel);
    m_split->insertWidget(m_sideBySide ? 0 : 2, m_panel, m_sideBySide ? 0 : 1);
    // A fixed size sets both minimum and maximum, so each branch must release what the other
    // fixed: the panel's 440 width or the preview's 320 height. Otherwise the old limit would
    // survive the switch.
    if (m_sideBySide) {
        m_panel->setFixedWidth(440);
        m_panel->setMaximumHeight(QWIDGETSIZE_MAX);
        m_panel->setMinimumHeight(0);
        m_previewPane->setMinimumHeight(0);
        m_previewPane->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        m_panel->setMinimumWidth(0);
        m_panel->setMaximumWidth(QWIDGETSIZE_MAX);
        m_previewPane->setFixedHeight(320);
    }
}

// A picked file wins over the stored address, so the preview shows the choice before it is
// uploaded. The second value is true whenever an image exists, even if its pixels are still on the
// way or cannot be shown; the default result means there is no image at all.
PreviewImage PrintTemplateBuilderScreen::imageFor(const QString& key) const
{
    if (m_pickedImages.contains(key))
        return { m_pickedImages.value(key), true };
    const std::optional<QString> address = key == u"logo" ? m_layout.logoUrl() : m_layout.imageOf(key).shownUrl();
    if (!address)
        return {};
    const std::optional<QUrl> url = viewableImageUrl(QUrl(*address));
    const NetworkImageCache* cache = currentImageCache();
    if (!url || !cache)
        return { QImage(), true };
    return { cache->imageFor(*url).value_or(QImage()), true };
}

PrintPreviewImages PrintTemplateBuilderScreen::previewImages() const
{
    PrintPreviewImages images { imageFor(QStringLiteral("logo")), imageFor(QStringLiteral("header_image")),
        imageFor(QStringLiteral("footer_image")), imageFor(QStringLiteral("watermark")) };
    // Height over width: 200 by 50 pixels gives 0.25. An image not yet loaded has width 0 and gets
    // no ratio, which avoids a division by zero. The cast matters, since 50 / 200 in integers
    // would be 0.
    const auto ratioOf = [](const QImage& image) {
        return image.width() > 0 ? std::optional(double(image.height()) / image.width()) : std::nullopt;
    };
    images.headerRatio = ratioOf(images.header.image);
    images.footerRatio = ratioOf(images.footer.image);
    return images;
}

// A picked file is decoded once; a stored address is fetched through the image cache.
void PrintTemplateBuilderScreen::imageChanged(const QString& key)
{
    const PrintTemplateImage& image = m_layout.image(key);
    if (image.picked)
        m_pickedImages.insert(key, QImage::fromData(image.picked->bytes));
    else
        m_pickedImages.remove(key);
    const std::optional<QString> address = key == u"logo" ? m_layout.logoUrl() : image.shownUrl();
    NetworkImageCache* cache = currentImageCache();
    const std::optional<QUrl> url = address ? viewableImageUrl(QUrl(*address)) : std::nullopt;
    // A picked file needs no fetch, as its pixels are already decoded.
    if (!image.picked && url && cache)
        cache->request(*url);
}

// Passes the complete layout and all four images each time, so callers need not say what changed.
void PrintTemplateBuilderScreen::changed()
{
    if (m_preview)
        m_preview->setInputs(m_layout, previewImages());
}

// Derives every button from the flags, so it must be called after each change to loading, saving
// or the load error.
void PrintTemplateBuilderScreen::refreshButtons()
{
    m_save->setEnabled(!m_loading && !m_saving && !m_loadError);
    m_save->setText(m_saving ? QString() : QStringLiteral("Salvar"));
    m_saveSpinner->setVisible(m_saving);
    // Nothing may change between the send and the answer, which writes the sent options and images back.
    if (m_panel)
        m_panel->setEnabled(!m_saving);
    // Leaving would abort the save unseen.
    m_close->setEnabled(!m_saving);
}

void PrintTemplateBuilderScreen::save()
{
    // Keeps a second save from starting while one is on its way, whatever triggered the call.
    if (m_loading || m_saving || m_loadError)
        return;
    if (m_layout.name.trimmed().isEmpty()) {
        AppNotice::show(this, QStringLiteral("Informe o nome do modelo"));
        return;
    }
    const bool anyPicked = std::any_of(m_layout.images.cbegin(), m_layout.images.cend(),
        [](const PrintTemplateImage& image) { return image.picked.has_value(); });
    // Checked before anything is sent, so a missing storage does not surface halfway through a
    // save. Wristbands skip it because their save uploads no image.
    if (!m_layout.wristband && anyPicked && !m_storageEnabled) {
        AppNotice::show(this, QStringLiteral("Upload indisponível: armazenamento não configurado."));
        return;
    }
    m_saving = true;
    refreshButtons();
    // The lambda is called on the spot to limit the guard's scope. The task starts running as soon
    // as saveTask() is called, so the guard is already in place by then, and it ends before the
    // wait begins.
    QCoro::Task<> saving = [this] {
        const WriteActionGuard keys(m_writes);
        return saveTask();
    }();
    whileAlive(
        this, std::move(saving),
        [this] {
            m_saving = false;
            m_writes.renew();
            refreshButtons();
            AppNotice::show(this, QStringLiteral("Modelo salvo"));
        },
        [this](std::exception_ptr error) {
            m_saving = false;
            // When it is unknown whether the service applied the save, `m_writes` is kept as it is
            // for the next attempt; a definite failure renews it, as success does.
            if (!isOutcomeUnknown(error))
                m_writes.renew();
            refreshButtons();
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar"), error));
        });
}

// Uploads one file after another in key order. A failed upload throws out of the loop, so the
// later files are not sent and the template is not updated.
QCoro::Task<QHash<QString, std::optional<QString>>> PrintTemplateBuilderScreen::uploadImages()
{
    QHash<QString, std::optional<QString>> ids;
    for (const QString& key : printImageKeys()) {
        // A copy held by the coroutine, so the picked file stays valid while its upload is
        // awaited.
        const PrintTemplateImage image = m_layout.imageOf(key);
        std::optional<QString> id = image.idToSend();
        if (!image.removed && image.picked) {
            QCoro::Task<QString> upload = uploadPrintTemplateImage(readProvider(fileApiProvider), *image.picked);
            auto awaitedId = co_await std::move(upload);
            id = std::move(awaitedId);
        }
        // Every image key gets an entry, even without an id, so the save body and the write-back
        // find each one.
        ids.insert(key, id);
    }
    co_return ids;
}

// Image uploads come before the template update, because its body carries the new file ids. An
// exception from either leaves `m_layout` as it was, with the picked files still picked. After
// each wait that is followed by use of a member, the screen is checked first.
QCoro::Task<> PrintTemplateBuilderScreen::saveTask()
{
    QPointer<PrintTemplateBuilderScreen> self(this);
    const RequestOwnerGuard owner(this);
    const PrintSettingsApi& api = readProvider(printSettingsApiProvider);
    if (m_layout.wristband) {
        QCoro::Task<QJsonObject> put = api.updatePrintTemplate(m_templateId, wristbandSaveBody(m_layout));
        co_await std::move(put);
        co_return;
    }
    QCoro::Task<QHash<QString, std::optional<QString>>> uploads = uploadImages();
    const QHash<QString, std::optional<QString>> ids = co_await std::move(uploads);
    if (!self)
        co_return;
    // The body is built from this copy, whose options are taken back into `m_layout` only once the
    // update has succeeded.
    PrintTemplateLayout sent = m_layout;
    QCoro::Task<QJsonObject> put = api.updatePrintTemplate(m_templateId, printTemplateSaveBody(sent, ids));
    co_await std::move(put);
    if (!self)
        co_return;
    m_layout.options = sent.options;
    // Turns each picked file into a stored one: the id just sent is kept and the pick is cleared,
    // so saving again uploads nothing new. `m_pickedImages` is not touched, so the preview goes on
    // showing the decoded file without fetching it.
    for (const QString& key : printImageKeys()) {
        PrintTemplateImage& image = m_layout.image(key);
        image.storedId = ids.value(key);
        image.picked.reset();
        image.removed = false;
    }
}

void PrintTemplateBuilderScreen::close()
{
    if (m_saving)
        return;
    AppRouter& router = readProvider(appRouterProvider);
    // The builder may be the first page, with nothing to go back to, as when its address is opened
    // directly; the settings page is requested then.
    if (router.canPop())
        router.pop();
    else
        Q_EMIT navigationRequested(QStringLiteral("/configuracoes"));
}

} // namespace oravela

#include "moc_print_template_builder_screen.cpp"
