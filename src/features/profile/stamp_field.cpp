/*
 * Shows the stamp either as a rich text editor or as an image with its upload and remove buttons.
 * The setters store what the owner tells them and call render(), which derives visibility, labels
 * and enabled state from those members. Clicks only call the functions in m_actions; the view
 * changes when the owner answers through setMode(), setImageAddress() or setBusy(). The editor and
 * the preview are made and deleted on demand, so their pointers may be null.
 */
#include "features/profile/stamp_field.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/profile/widgets/focus_leave_watcher.h"
#include "features/profile/widgets/stamp_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

StampField::StampField(Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("stampField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Carimbo"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(title);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Sai na assinatura dos documentos (receita, atestado, contrato)."), this, "muted"));
    m_modes = new AppSegmentedBar({}, this);
    column->addWidget(m_modes, 0, Qt::AlignLeft);
    m_imageSide = new QWidget(this);
    auto* imageColumn = new QVBoxLayout(m_imageSide);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    m_previewSlot = new QVBoxLayout;
    imageColumn->addLayout(m_previewSlot);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_pick = makeOutlinedButton(QString(), m_imageSide);
    m_pick->setIcon(themedIcon(u"upload", appColors().sage700));
    // While an image goes up or away, a ring turns where the upload icon stands.
    m_pickBusy = new BusyButtonIcon(m_pick, appColors().sage700);
    // Called without a test, as are remove and modeChanged: the owner must supply all three. An
    // empty std::function would throw here. Only editorLeft may be left out.
    connect(m_pick, &QPushButton::clicked, this, [this] { m_actions.pick(); });
    buttons->addWidget(m_pick);
    m_remove = makeTextButton(QStringLiteral("Remover"), m_imageSide);
    connect(m_remove, &QPushButton::clicked, this, [this] { m_actions.remove(); });
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    imageColumn->addLayout(buttons);
    column->addWidget(m_imageSide);
    m_editorSlot = new QVBoxLayout;
    column->addLayout(m_editorSlot);
    // Last, because render() uses the mode bar, the image side and both buttons without null
    // tests.
    render();
}

namespace {

// A part made after the page around it would be reached by Tab only after everything else: its controls
// go after `previous`, in their own order.
void placeInTabOrderAfter(QWidget* previous, QWidget* part)
{
    // The controls are collected before any is moved, since setTabOrder() rewrites the very focus
    // chain this loop walks.
    QList<QWidget*> controls;
    // A widget's descendants follow it in the chain, so the walk ends at the first widget outside
    // the part, or back at the part itself when the chain has come round.
    for (QWidget* next = part->nextInFocusChain(); next != part && part->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus)
            controls.append(next);
    }
    // Each control becomes the anchor of the next: with previous P and controls A and B the order
    // is P, A, B. Anchoring them all to P would reverse them.
    for (QWidget* control : std::as_const(controls)) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace

void StampField::setMode(const QString& mode)
{
    // Only two values are ever stored, so isImage() can compare with one of them; an empty or
    // unknown mode becomes "text".
    m_mode = mode == u"image" ? QStringLiteral("image") : QStringLiteral("text");
    render();
}

void StampField::setController(RichTextController* controller)
{
    // The same controller keeps the present editor, so repeating the call does not rebuild it
    // under the user's cursor.
    if (controller == m_controller)
        return;
    m_controller = controller;
    delete m_editor;
    m_editor = nullptr;
    if (m_controller) {
        RichTextEditorOptions options;
        options.placeholder = QStringLiteral("Ex.: Dra. Ana Souza · CRM 123456/SP · RQE 45678");
        options.minHeight = 120;
        options.maxHeight = 260;
        m_editor = new RichTextEditor(m_controller, options, this);
        m_editor->setObjectName(QStringLiteral("stampEditor"));
        m_editorSlot->addWidget(m_editor);
        // m_remove is the last control above the editor's slot, so Tab goes from the image buttons
        // to the editor.
        placeInTabOrderAfter(m_remove, m_editor);
        new FocusLeaveWatcher(m_editor, [this] {
            if (m_actions.editorLeft)
                m_actions.editorLeft();
        });
    }
    render();
}

void StampField::setImageAddress(const QString& address)
{
    if (address == m_imageAddress)
        return;
    m_imageAddress = address;
    // Deleting the widget also takes it out of m_previewSlot, so the next preview is the slot's
    // only one. An empty address leaves the slot empty.
    delete m_preview;
    m_preview = nullptr;
    // Only an https address or the service's own is fetched; any other is said to be unreadable.
    if (!address.isEmpty()) {
        m_preview = new StampPreview(QUrl(address), m_imageSide);
        m_previewSlot->addWidget(m_preview);
    }
    render();
}

void StampField::setBusy(bool busy)
{
    m_busy = busy;
    render();
}

void StampField::render()
{
    const bool image = isImage();
    // A tap reports the wanted mode and does not switch by itself: the selection moves when the
    // owner calls setMode().
    m_modes->setItems({ { .label = QStringLiteral("Digitar"),
                            .selected = !image,
                            .onTap = [this] { m_actions.modeChanged(QStringLiteral("text")); },
                            .icon = AppIconKind::textFields },
        { .label = QStringLiteral("Imagem"),
            .selected = image,
            .onTap = [this] { m_actions.modeChanged(QStringLiteral("image")); },
            .icon = AppIconKind::image } });
    m_imageSide->setVisible(image);
    const bool hasImage = !m_imageAddress.isEmpty();
    m_pick->setText(hasImage ? QStringLiteral("Trocar imagem") : QStringLiteral("Enviar JPG ou PNG"));
    m_pick->setEnabled(!m_busy);
    m_pickBusy->setBusy(m_busy);
    m_remove->setVisible(hasImage);
    m_remove->setEnabled(!m_busy);
    // Hidden and not deleted, so the editor is still there when the user comes back from the image
    // side.
    if (m_editor)
        m_editor->setVisible(!image);
}

} // namespace oravela

#include "moc_stamp_field.cpp"
