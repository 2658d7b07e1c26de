/*
 * Shows one PDF either as pages drawn in place or as a panel whose button hands it to the
 * desktop's reader. The constructor tries loadPages first and falls back to buildPanel; whichever
 * completes installs the widget's layout and sets m_open. The constructor then connects that
 * button to openExternally, which uses the same address test as loadPages to choose between the
 * remote and the local opening.
 */
#include "core/widgets/files/pdf_preview_view.h"

#include "core/async/while_alive.h"
#include "core/desktop/media_library.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString pdfPreviewOpenFailed = QStringLiteral(
    "Não consegui abrir o leitor de PDF deste aparelho. Use Salvar PDF e abra o arquivo pela pasta Downloads.");

bool isRemoteAddress(const QString& source) { return source.startsWith(u"http"); }

} // namespace

PdfPreviewView::PdfPreviewView(QString addressOrPath, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(addressOrPath))
{
    // loadPages creates its layout only once it is sure to succeed. A widget holds one layout, so
    // a false answer has to leave it bare for buildPanel.
    if (!loadPages())
        buildPanel();
    // Both ways have set m_open by now. An empty source still gets the panel, with its button
    // disabled.
    m_open->setEnabled(!m_source.isEmpty());
    connect(m_open, &QPushButton::clicked, this, &PdfPreviewView::openExternally);
}

// 0 while the panel is shown, and also when the pages widget has no "pageCount" property.
int PdfPreviewView::pageCount() const { return m_view ? m_view->property("pageCount").toInt() : 0; }

bool PdfPreviewView::loadPages()
{
    // The tests run left to right, so the temporary folder check is asked only about a local path
    // that is not empty.
    if (m_source.isEmpty() || isRemoteAddress(m_source)
        || !readProvider(pdfFileActionsProvider).isOwnTemporaryFile(m_source))
        return false;
    // QtPdf is in the media library, loaded with the first document shown.
    const MediaFunctions* media = mediaFunctions();
    QWidget* pages = media ? media->pdfPages(m_source, this) : nullptr;
    if (!pages)
        return false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout();
    bar->addStretch();
    m_open = makeOutlinedButton(QStringLiteral("Abrir o documento"), this);
    m_open->setIcon(appIcon(AppIconKind::openInNew, palette().color(QPalette::ButtonText), 18));
    bar->addWidget(m_open);
    layout->addLayout(bar);
    m_view = pages;
    layout->addWidget(m_view, 1);
    return true;
}

void PdfPreviewView::buildPanel()
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"picture_as_pdf", palette().color(QPalette::WindowText), 40));
    icon->setAlignment(Qt::AlignCenter);
    icon->setObjectName(QStringLiteral("pdfPreviewIcon"));
    layout->addWidget(icon);
    auto* text = new QLabel(
        QStringLiteral("Neste aplicativo o documento abre no leitor de PDF do aparelho, e a impressão sai de lá."),
        this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    m_open = makeFilledButton(QStringLiteral("Abrir o documento"), this);
    m_open->setIcon(appIcon(AppIconKind::openInNew, currentAccent().onSecondary, 18));
    layout->addWidget(m_open, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void PdfPreviewView::openExternally()
{
    PdfFileActions& actions = readProvider(pdfFileActionsProvider);
    auto task = isRemoteAddress(m_source) ? actions.openRemoteFile(m_source) : actions.openLocalFile(m_source);
    // Success needs no word, as the reader itself appears; a failure points the user to Salvar PDF
    // instead.
    whileAlive(
        this, std::move(task), [] {}, [this](std::exception_ptr) { AppNotice::error(this, pdfPreviewOpenFailed); });
}

PdfPreviewView* makeRemotePdfPreview(const QString& address, QWidget* parent)
{
    return new PdfPreviewView(address, parent);
}

} // namespace oravela

#include "moc_pdf_preview_view.cpp"
