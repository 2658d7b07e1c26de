/*
 * Draws the folder list from one snapshot of inputs. setInputs stores the snapshot, discards the
 * header buttons and rows of the last one and builds new ones; buildRow makes a line for the loose
 * photos or a folder and hangs the menu from buildFolderMenu on it where editing is allowed.
 * Clicks leave as signals and change nothing here, so the highlighted row moves when the owner
 * calls setInputs again with another openFolderId. Until the first call there is just the title
 * over an empty scroll area.
 */
#include "features/clinical_media/widgets/clinical_photo_folder_tree.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/clinical_media/models/clinical_photo_gallery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

namespace oravela {

namespace {

QLabel* iconLabel(QStringView name, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(iconPixmap(name, color, size));
    label->setFixedSize(size, size);
    return label;
}

// A folder's name over up to two lines of its row, the second cut with "…" where the tree is too narrow;
// whole in its tooltip (and in its text, which is what it is read and found by). The tree is narrow and
// names such as "Documentos digitalizados" do not fit one line.
class FolderNameButton final : public QPushButton
{
public:
    // The name goes in twice: as the button's own text, which is measured and found, and into the
    // label laid over it, which is what is seen.
    FolderNameButton(const QString& name, bool open, QWidget* parent)
        : QPushButton(name, parent)
        , m_shown(new ElidedLabel(name, this))
    {
        setToolTip(name);
        // The label covers the button's full width, so the mouse has to pass through it to reach
        // the button.
        m_shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = m_shown->font();
        // The weight belongs to the label's font because nameWidth measures with that font: an
        // open folder's bolder name may need a second line where the normal weight did not.
        font.setWeight(open ? QFont::DemiBold : QFont::Normal);
        m_shown->setFont(font);
    }

    // Asked for exactly the name's width, linesAt answers one, so the preferred size is a single
    // line.
    QSize sizeHint() const override { return { nameWidth(), heightForWidth(nameWidth()) }; }
    QSize minimumSizeHint() const override { return { m_shown->minimumSizeHint().width(), sizeHint().height() }; }
    // A second line only for a name too wide for one: a short name stays level with its icon.
    bool hasHeightForWidth() const override { return true; }
    // With a font 16 high and a name 120 wide, a width of 150 gives 16 + 12 = 28 and a width of
    // 100 gives 32 + 12 = 44.
    int heightForWidth(int width) const override
    {
        return linesAt(width) * m_shown->fontMetrics().height() + 2 * verticalPadding;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPushButton::resizeEvent(event);
        // No layout of its own: the layouts would take its height for a width from that layout instead.
        m_shown->setMaxLines(linesAt(width()));
        // Takes off the same padding that heightForWidth added, which leaves the label the height
        // of its lines.
        m_shown->setGeometry(0, verticalPadding, width(), height() - 2 * verticalPadding);
    }

    // Paints the button without its text, as the label already shows the name; drawing both would
    // print it twice. The text is emptied in the style option alone, so text() stays whole for
    // measuring.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
    }

private:
    // One pixel is added to the bare advance: a name measuring 99 counts as 100, so it stays on
    // one line at width 100 and takes two at 99.
    int nameWidth() const { return m_shown->fontMetrics().horizontalAdvance(text()) + 1; }
    int linesAt(int width) const { return nameWidth() <= width ? 1 : 2; }

    static constexpr int verticalPadding = 6;
    ElidedLabel* m_shown;
};

// Empties the layout from the front until takeAt returns null. A layout item does not own its
// widget, so both are disposed of. The widgets are hidden now and deleted later, since a row's
// click can lead back to setInputs through folderChosen while that button is still handling it.
void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

ClinicalPhotoFolderTree::ClinicalPhotoFolderTree(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("clinicalPhotoFolderTree"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Pastas"), this);
    title->setProperty("textRole", QStringLiteral("titleSmall"));
    header->addWidget(title, 1);
    // The buttons sit in a widget of their own, so setInputs can empty its layout without touching
    // the title.
    m_headerButtons = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_headerButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    header->addWidget(m_headerButtons);
    column->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Without sideways scrolling the rows must fit the tree's width, which is what makes long
    // names wrap and elide.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(scroll);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    m_rows->setAlignment(Qt::AlignTop);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);
}

void ClinicalPhotoFolderTree::setInputs(const ClinicalPhotoFolderTreeInputs& inputs)
{
    // Stored before any row is built: buildRow reads canEdit from here, and an opened menu reads
    // canDelete.
    m_inputs = inputs;
    QLayout* buttons = m_headerButtons->layout();
    while (QLayoutItem* item = buttons->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The button that asked for this redraw may still be inside its click.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_inputs.canEdit) {
        auto* trash
            = new AppIconButton(AppIconKind::remove, QStringLiteral("Lixeira de pastas"), m_headerButtons, 18, 32);
        trash->setIconName(QStringLiteral("delete"));
        connect(trash, &AppIconButton::clicked, this, &ClinicalPhotoFolderTree::trashRequested);
        buttons->addWidget(trash);
        trash->show();
    }
    if (m_inputs.canAdd) {
        auto* create = new AppIconButton(AppIconKind::add, QStringLiteral("Nova pasta"), m_headerButtons, 18, 32);
        connect(create, &AppIconButton::clicked, this, &ClinicalPhotoFolderTree::createRequested);
        buttons->addWidget(create);
        create->show();
    }
    clearLayout(m_rows);
    // The loose photos are the row without a folder, highlighted when no folder is open. An
    // openFolderId that matches none of the listed folders leaves every row plain.
    m_rows->addWidget(buildRow(
        std::nullopt, 0, clinicalPhotosInFolder(m_inputs.photos, std::nullopt), !m_inputs.openFolderId.has_value()));
    for (const ClinicalPhotoFolderRow& row : clinicalPhotoFolderRows(m_inputs.folders)) {
        const std::optional<QString> id = jsonIdAsString(row.folder.value(u"id"));
        m_rows->addWidget(
            buildRow(row.folder, row.depth, clinicalPhotosInFolder(m_inputs.photos, id), id == m_inputs.openFolderId));
    }
    // Shown at once rather than on the next turn of the event loop, so a click right after a redraw lands.
    for (int index = 0; index < m_rows->count(); ++index) {
        if (QWidget* row = m_rows->itemAt(index)->widget())
            row->show();
    }
}

// Returns a row without a parent; adding it to m_rows hands it to the scrolled widget. An empty
// folder means the loose photos, which get no lock and no menu.
QWidget* ClinicalPhotoFolderTree::buildRow(const std::optional<QJsonObject>& folder, int depth, int count, bool open)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("clinicalPhotoFolderRow"));
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->setAttribute(Qt::WA_StyledBackground);
    if (open) {
        QColor tint = currentAccent().primary;
        tint.setAlphaF(0.10);
        // The selector names the row so that the tint does not spread to its child widgets.
        // HexArgb writes the alpha into the colour; the shorter form would drop it and paint the
        // accent solid.
        row->setStyleSheet(QStringLiteral("#clinicalPhotoFolderRow { background: %1; border-radius: 6px; }")
                               .arg(tint.name(QColor::HexArgb)));
    }
    auto* layout = new QHBoxLayout(row);
    // Each level moves the row 14 to the right: depth 0 starts at 12, depth 2 at 40.
    layout->setContentsMargins(12 + 14 * depth, 2, 2, 2);
    layout->setSpacing(6);
    const QColor ink = appColors().inkSoft;
    // The set has no open folder: the loose photos take the shared folder, a folder the plain one.
    QLabel* icon = iconLabel(folder ? u"folder" : u"folder_open", ink, 18, row);
    icon->setObjectName(QStringLiteral("clinicalPhotoFolderIcon"));
    layout->addWidget(icon);
    const QString name = folder ? readText(*folder, u"name") : QStringLiteral("Soltas");
    auto* opener = new FolderNameButton(name, open, row);
    opener->setFlat(true);
    opener->setCursor(Qt::PointingHandCursor);
    // The name's preferred width is ignored, so a long name cannot widen the row; the stretch
    // below gives it what the icon, counter and menu leave over.
    opener->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    opener->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    const std::optional<QString> id = folder ? jsonIdAsString(folder->value(u"id")) : std::nullopt;
    // The id is captured by value because the connection outlives this call. It is empty for the
    // loose photos, and the receiver gets it that way.
    connect(opener, &QPushButton::clicked, this, [this, id] { Q_EMIT folderChosen(id); });
    layout->addWidget(opener, 1);
    if (folder && readBool(*folder, u"restricted"))
        layout->addWidget(iconLabel(u"lock", ink, 14, row));
    // A folder holding no photos shows no number, while the loose photos show even a 0.
    if (count > 0 || !folder) {
        auto* counter = new QLabel(QString::number(count), row);
        counter->setProperty("textRole", QStringLiteral("caption"));
        layout->addWidget(counter);
    }
    if (folder && m_inputs.canEdit)
        layout->addWidget(buildFolderMenu(*folder));
    return row;
}

QWidget* ClinicalPhotoFolderTree::buildFolderMenu(const QJsonObject& folder)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("clinicalPhotoFolderMenu"));
    button->setAutoRaise(true);
    button->setIcon(themedIcon(u"more_vert", appColors().inkSoft));
    button->setToolTip(QStringLiteral("Opções da pasta"));
    // The folder's record is copied into the connection, so the requests carry it as it was when
    // the row was built.
    connect(button, &QToolButton::clicked, this, [this, button, folder] {
        auto* menu = new QMenu(button);
        // A new menu is made at each click and frees itself on closing. popup returns at once, so
        // a menu on the stack would be gone before it could be used.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // A system folder offers just its permission: it can be neither renamed nor deleted,
        // whatever the inputs allow.
        const bool system = readBool(folder, u"is_system");
        if (!system)
            connect(menu->addAction(QStringLiteral("Renomear")), &QAction::triggered, this,
                [this, folder] { Q_EMIT renameRequested(folder); });
        connect(menu->addAction(QStringLiteral("Permissão")), &QAction::triggered, this,
            [this, folder] { Q_EMIT viewersRequested(folder); });
        if (!system && m_inputs.canDelete)
            connect(menu->addAction(QStringLiteral("Excluir")), &QAction::triggered, this,
                [this, folder] { Q_EMIT deleteRequested(folder); });
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

} // namespace oravela

#include "moc_clinical_photo_folder_tree.cpp"
