/*
 * Builds the four tabs of controls that edit the print template layout handed to the constructor.
 * LayoutControls makes the fields and takes the visibility rules, so the build methods mostly pair
 * a switch with a container that is shown while that switch's flag is set. Group titles register
 * named anchors while the tabs are built, and reveal() later uses them to go from a tapped preview
 * section to a tab and a scroll position. Image choices take a path of their own: imagePicker()
 * updates the layout, then reports the image key, then the general change.
 */
#include "features/print_templates/widgets/print_template_tabs.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/storage_upload_banner.h"
#include "core/widgets/select/app_select_field.h"
#include "features/print_templates/widgets/layout_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Values are read as Latin-1 and labels as UTF-8, so a stored word has to stay plain ASCII while a
// label may carry accents, as in "Receituário médico". The order of the pairs is the order of the
// list.
QList<AppSelectOption> options(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QList<AppSelectOption> list;
    for (const auto& [value, label] : pairs)
        list.append({ QString::fromLatin1(value), QString::fromUtf8(label) });
    return list;
}

// The stamp position and the page number alignment share these three stored words.
QList<AppSelectOption> alignOptions()
{
    return options({ { "left", "Esquerda" }, { "center", "Centralizado" }, { "right", "Direita" } });
}

// `tab` is a page index in the order in which the constructor adds the tabs. `anchor` is the name
// given to groupTitle(), without the "anchor_" prefix that the row's object name gets.
struct RevealTarget
{
    int tab;
    const char* anchor;
};

// Which tab and group each tappable part of the preview leads to.
std::optional<RevealTarget> revealTargetOf(const QString& section)
{
    // Several sections may share one group: "date" and "title" both lead to "date_title", and
    // "signature", "seal" and "qr" all lead to "validation". Each anchor here must match a name
    // passed to groupTitle() on that same tab, so renaming or moving a group means changing this
    // table too.
    static const QHash<QString, RevealTarget> targets {
        { QStringLiteral("body"), { 0, "adjust" } },
        { QStringLiteral("header_image"), { 1, "header_image" } },
        { QStringLiteral("clinic_data"), { 1, "clinic_data" } },
        { QStringLiteral("identification"), { 2, "identification" } },
        { QStringLiteral("date"), { 2, "date_title" } },
        { QStringLiteral("title"), { 2, "date_title" } },
        { QStringLiteral("signature"), { 2, "validation" } },
        { QStringLiteral("seal"), { 2, "validation" } },
        { QStringLiteral("qr"), { 2, "validation" } },
        { QStringLiteral("page_number"), { 3, "page_number" } },
        { QStringLiteral("footer_clinic_data"), { 3, "footer_clinic" } },
        { QStringLiteral("footer_image"), { 3, "footer_image" } },
    };
    // A section that is not in the table gives an empty optional, which reveal() takes as nothing
    // to do.
    const auto it = targets.constFind(section);
    return it == targets.constEnd() ? std::nullopt : std::optional(*it);
}

} // namespace

PrintTemplateTabs::PrintTemplateTabs(PrintTemplateLayout& layout, bool storageEnabled, std::function<void()> changed,
    std::function<void(const QString& image)> imageChanged, QWidget* parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_storageEnabled(storageEnabled)
    , m_imageChanged(std::move(imageChanged))
{
    setObjectName(QStringLiteral("printTemplateTabs"));
    // Has to exist before the build methods run, since they create their fields and rules through
    // it. `changed` is moved into it and this class keeps no copy, which is why imagePicker()
    // reports through m_controls->changed().
    m_controls = new LayoutControls(layout, std::move(changed), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    // The labels stand in the same order as the four addTab() calls below, because the bar's index
    // is passed straight to the page stack.
    m_tabBar = new AppTabBar({ { QStringLiteral("Layout") }, { QStringLiteral("Cabeçalho") },
                                 { QStringLiteral("Conteúdo") }, { QStringLiteral("Rodapé") } },
        this);
    top->addWidget(m_tabBar, 1);
    top->addWidget(helpIcon(
        QStringLiteral("A prévia mostra a folha com dados de exemplo e reflete cada opção na hora. O corpo real de "
                       "cada documento entra automaticamente na impressão. As opções só valem no PDF depois de "
                       "clicar em Salvar."),
        this));
    column->addLayout(top);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);
    // The order of these calls gives the pages their indexes, 0 for layout to 3 for footer. The
    // tab labels and revealTargetOf() both depend on it, so a new tab in the middle shifts the
    // numbers in that table.
    buildLayoutTab(addTab(m_pages));
    buildHeaderTab(addTab(m_pages));
    buildContentTab(addTab(m_pages));
    buildFooterTab(addTab(m_pages));
    // The link runs from the bar to the pages only; changing the page stack directly would leave
    // the bar on its old tab.
    connect(m_tabBar, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // Comes last because the build methods have by now registered their fields, visibility rules
    // and onSync() callbacks; a sync before them would have had none to work on.
    m_controls->sync();
}

PrintTemplateTabs::~PrintTemplateTabs() = default;

// The page stack, not the tab bar, is what counts as the current tab.
int PrintTemplateTabs::currentTab() const { return m_pages->currentIndex(); }

// Sets both sides itself instead of relying on the bar's signal to move the page. If the signal
// has already moved it, the second call sets the same index again and changes nothing.
void PrintTemplateTabs::setCurrentTab(int index)
{
    m_tabBar->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
}

// Section "qr", for example, gives tab 2 and anchor "validation": the content tab is opened and
// scrolled to the validation title. An unknown section leaves both the tab and the scroll position
// as they are.
void PrintTemplateTabs::reveal(const QString& section)
{
    const std::optional<RevealTarget> target = revealTargetOf(section);
    if (!target)
        return;
    if (currentTab() != target->tab)
        setCurrentTab(target->tab);
    QWidget* title = anchor(QString::fromLatin1(target->anchor));
    QScrollArea* scroll = scrollOf(target->tab);
    // The tab has already been switched at this point, so a missing title or scroll area costs
    // only the scrolling.
    if (!title || !scroll)
        return;
    // Settles the size of the content before the title's position is read. Groups may have been
    // shown or hidden since the last layout pass, and the y taken below would then be out of date.
    scroll->widget()->adjustSize();
    const int y = title->mapTo(scroll->widget(), QPoint(0, 0)).y();
    // Leaves a gap of 2% of the visible height above the title: with y 600 and a viewport of 500
    // pixels the bar goes to 590. A title near the top would give a negative number, which becomes
    // 0, and the scroll bar itself limits values beyond its end.
    scroll->verticalScrollBar()->setValue(std::max(0, y - int(scroll->viewport()->height() * 0.02)));
}

// Adds one scrollable page and returns the empty column that a build method fills. `pages` serves
// only as the first parent of the scroll area; the page itself goes into m_pages.
QVBoxLayout* PrintTemplateTabs::addTab(QWidget* pages)
{
    auto* scroll = new QScrollArea(pages);
    // Lets the content follow the width of the viewport, so fields stretch with the panel and only
    // the height needs scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    // The content already has its layout here, which the scroll area needs to size it. The area
    // also becomes the owner of the content, which was created without a parent.
    scroll->setWidget(content);
    m_pages->addWidget(scroll);
    // Grows in step with m_pages, so one index stands for both a page and its scroll area.
    m_scrolls.append(scroll);
    return column;
}

// Makes the heading row of a group, with the help icon only when there is a help text. The row has
// no parent until the caller adds it to a column, so each returned row must be placed in a layout.
QWidget* PrintTemplateTabs::groupTitle(
    const QString& label, QStringView icon, const QString& help, const QString& anchorName)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 12, 0, 4);
    auto* mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("groupIcon"));
    mark->setPixmap(themedIcon(icon, appColors().inkMuted).pixmap(18, 18));
    line->addWidget(mark);
    auto* text = new QLabel(label.toUpper(), row);
    // Keeps the label from being read as rich text, whatever characters it holds.
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(QStringLiteral("font-weight: 600; letter-spacing: 1px;"));
    line->addWidget(text);
    if (!help.isEmpty())
        line->addWidget(helpIcon(help, row));
    line->addStretch(1);
    // Only titles with an anchor name can be reached by reveal(). The name must be unique across
    // all tabs, not just within one: the clinic groups of header and footer show the same label
    // and are told apart by "clinic_data" and "footer_clinic".
    if (!anchorName.isEmpty()) {
        row->setObjectName(QStringLiteral("anchor_") + anchorName);
        m_anchors.insert(anchorName, row);
    }
    return row;
}

// The same text is reachable in two ways: as the ordinary tooltip on hover, and by a click, for
// which hovering is not needed.
QWidget* PrintTemplateTabs::helpIcon(const QString& help, QWidget* parent)
{
    auto* info = new QToolButton(parent);
    info->setObjectName(QStringLiteral("helpIcon"));
    info->setIcon(themedIcon(u"info", appColors().inkMuted));
    info->setAutoRaise(true);
    info->setToolTip(help);
    // A click shows the help a moment later and keeps it up long enough to read a paragraph.
    connect(info, &QToolButton::clicked, this, [this, info, help] {
        // The timer handle is kept in a member that all help icons of these tabs share, so it
        // belongs to the latest click.
        m_helpDelay
            = readProvider(appClockProvider)
                  .start(std::chrono::milliseconds(200), TimerRepeat::once, [info = QPointer(info), help] {
                      // The icon may be destroyed during the 200 ms wait; the guarded pointer is
                      // then null and no tooltip is shown. The last argument keeps the text up for
                      // 12000 ms, that is 12 seconds.
                      if (info)
                          QToolTip::showText(info->mapToGlobal(info->rect().bottomLeft()), help, info, {}, 12000);
                  });
    });
    return info;
}

// Equal stretch factors share the width evenly between the two fields. Both widgets become
// children of the returned row, which in turn belongs to the layout the caller puts it in.
QWidget* PrintTemplateTabs::sideBySide(QWidget* first, QWidget* second)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(first, 1);
    line->addWidget(second, 1);
    return row;
}

// `key` names the image everywhere: in the layout, in the picker's object name and in the
// imageChanged callback. With "logo" the picker is called "image_logo".
QWidget* PrintTemplateTabs::imagePicker(const QString& key, const QString& empty, const QString& accessible)
{
    ImageUploadSettings settings;
    // The picker starts from the layout's state at the time it is built: the stored address, or an
    // empty string when there is none, and a file that was already picked.
    settings.storedUrl = m_layout.imageOf(key).shownUrl().value_or(QString());
    settings.callerFile = m_layout.imageOf(key).picked;
    settings.placeholder = empty;
    settings.accessibleLabel = accessible;
    auto* picker = new AppImageUploadPicker(settings);
    picker->setObjectName(QStringLiteral("image_") + key);
    // Without file storage nothing could be uploaded: the picker stays closed.
    picker->setEnabled(m_storageEnabled);
    // An empty optional means that the image was taken away. `key` is captured by copy because the
    // handler outlives the reference parameter.
    connect(picker, &AppImageUploadPicker::imageSelected, this, [this, key](const std::optional<PickedFile>& file) {
        if (file)
            m_layout.image(key).pick(*file);
        else
            m_layout.image(key).remove();
        // The layout is updated before both notifications, so whoever handles them already reads
        // the new image. The callback for the single image runs before the general change, and
        // code that relies on fresh image data during a redraw depends on that order.
        m_imageChanged(key);
        m_controls->changed();
    });
    return picker;
}

// Serves the header and the footer image alike, since each key is built from the name passed in:
// "footer_image" gives "footer_image_align", "footer_image_keep_ratio" and so on. The layout must
// use the same suffixes for both images.
QWidget* PrintTemplateTabs::imageAdjustments(const QString& image)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_controls->wordSelect(image + u"_align", QStringLiteral("Posição da imagem"),
        options({ { "full", "Largura total (borda a borda)" }, { "adjustable", "Ajustável" } })));
    column->addWidget(m_controls->flagSwitch(image + u"_keep_ratio", QStringLiteral("Manter proporção da imagem")));
    // Only the word "full" is tested, so any other stored word, an empty one included, shows the
    // controls of the adjustable mode. Both conditions copy `image` because they are evaluated
    // long after this method has returned.
    const auto full = [this, image] { return m_layout.word(image + u"_align") == u"full"; };
    const auto keep = [this, image] { return m_layout.flag(image + u"_keep_ratio"); };
    // This slider and the later "Altura" one edit the same key, "_height_pct", under two labels.
    // Their conditions exclude each other, so at most one of them is visible at a time.
    QWidget* bandHeight = m_controls->slider(image + u"_height_pct", QStringLiteral("Altura da faixa"), { 20, 200, 5 });
    m_controls->visibleWhen(bandHeight, [full, keep] { return full() && !keep(); });
    column->addWidget(bandHeight);
    QWidget* offset = m_controls->slider(image + u"_offset_x", QStringLiteral("Posição"), { 0, 100, 5 });
    QWidget* width = m_controls->slider(image + u"_width_pct", QStringLiteral("Largura"), { 10, 100, 5 });
    QWidget* height = m_controls->slider(image + u"_height_pct", QStringLiteral("Altura"), { 20, 200, 5 });
    // Position and width need the adjustable mode; height also needs the ratio switch off, because
    // a kept ratio already fixes the height from the width. Full width with a kept ratio therefore
    // shows no slider at all, while adjustable without it shows all three.
    m_controls->visibleWhen(offset, [full] { return !full(); });
    m_controls->visibleWhen(width, [full] { return !full(); });
    m_controls->visibleWhen(height, [full, keep] { return !full() && !keep(); });
    column->addWidget(offset);
    column->addWidget(width);
    column->addWidget(height);
    return box;
}

void PrintTemplateTabs::buildLayoutTab(QVBoxLayout* column)
{
    column->addWidget(m_controls->textField(
        QStringLiteral("templateName"), QStringLiteral("Nome do modelo"), &PrintTemplateLayout::name));
    // The default mark is a plain member of the layout and not one of its keyed options, so it
    // comes with its own getter and setter instead of a flag name.
    column->addWidget(m_controls->plainSwitch(
        QStringLiteral("templateDefault"), QStringLiteral("Modelo padrão"), [this] { return m_layout.isDefault; },
        [this](bool on) { m_layout.isDefault = on; }));
    column->addWidget(groupTitle(QStringLiteral("Ajuste"), u"tune", {}, QStringLiteral("adjust")));
    const auto text = [this](QString PrintTemplateLayout::*field) {
        return std::pair([this, field] { return QVariant(m_layout.*field); },
            [this, field](const QVariant& value) { m_layout.*field = value.toString(); });
    };
    const auto [paperGet, paperSet] = text(&PrintTemplateLayout::paperType);
    column->addWidget(m_controls->select(QStringLiteral("select_paper_type"), QStringLiteral("Tipo de papel"),
        options({ { "branco", "Papel comum" }, { "timbrado", "Papel pré-impresso" },
            { "receituario", "Receituário médico" } }),
        paperGet, paperSet));
    const auto [sizeGet, sizeSet] = text(&PrintTemplateLayout::paperSize);
    const auto [turnGet, turnSet] = text(&PrintTemplateLayout::orientation);
    column->addWidget(
        sideBySide(m_controls->select(QStringLiteral("select_paper_size"), QStringLiteral("Tamanho do papel"),
                       options({ { "a4", "A4" }, { "a5", "A5 (meia folha)" }, { "a3", "A3" } }), sizeGet, sizeSet),
            m_controls->select(QStringLiteral("select_orientation"), QStringLiteral("Orientação"),
                options({ { "portrait", "Retrato" }, { "landscape", "Paisagem" } }), turnGet, turnSet)));
    // The family name is both the stored value and the label, so changing the spelling here
    // changes what gets saved.
    QList<AppSelectOption> fonts;
    for (const char* family : { "Arial", "Calibri", "Times New Roman", "Helvetica", "Courier New" })
        fonts.append({ QString::fromLatin1(family), QString::fromLatin1(family) });
    QList<AppSelectOption> sizes;
    for (const int size : { 8, 9, 10, 11, 12, 14, 16, 18 })
        sizes.append({ size, QStringLiteral("%1 pt").arg(size) });
    const auto [fontGet, fontSet] = text(&PrintTemplateLayout::fontFamily);
    column->addWidget(sideBySide(
        m_controls->select(QStringLiteral("select_font_family"), QStringLiteral("Fonte"), fonts, fontGet, fontSet),
        m_controls->select(
            QStringLiteral("select_font_size"), QStringLiteral("Tamanho"), sizes,
            [this] { return QVariant(m_layout.fontSize); },
            [this](const QVariant& value) { m_layout.fontSize = value.toInt(); })));
    QList<AppSelectOption> spacing { { 1.0, QStringLiteral("Compacto") }, { 1.15, QStringLiteral("Simples") },
        { 1.5, QStringLiteral("1,5 linha") }, { 2.0, QStringLiteral("Duplo") } };
    // A spacing stored elsewhere (1.4) is named too, not left as an empty field, and goes back as it was.
    const bool offered = std::any_of(spacing.cbegin(), spacing.cend(),
        [this](const AppSelectOption& option) { return qFuzzyCompare(option.value.toDouble(), m_layout.lineHeight); });
    // The comparison is fuzzy, so a 1.15 with a rounding remainder still counts as the offered one
    // and adds no second entry. An unlisted 1.333 is added with the label "1,33 linha", three
    // significant digits and a Brazilian decimal comma, while its value stays 1.333. This happens
    // once, with the line height the layout has when the tab is built.
    if (!offered)
        spacing.append({ m_layout.lineHeight,
            QLocale(QLocale::Portuguese, QLocale::Brazil).toString(m_layout.lineHeight, 'g', 3)
                + QStringLiteral(" linha") });
    column->addWidget(m_controls->select(
        QStringLiteral("select_line_height"), QStringLiteral("Espaçamento entre linhas"), spacing,
        [this] { return QVariant(m_layout.lineHeight); },
        [this](const QVariant& value) { m_layout.lineHeight = value.toDouble(); }));
    auto* hint = new QLabel(QStringLiteral("Simples sai igual ao editor. Compacto rende mais texto por folha."));
    hint->setWordWrap(true);
    hint->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(hint);
    // Has no anchor name, so reveal() cannot lead here; a tap on the sheet's body goes to the
    // "adjust" group above.
    column->addWidget(groupTitle(QStringLiteral("Margens (mm)"), u"straighten"));
    column->addWidget(sideBySide(m_controls->marginField(QStringLiteral("margin_top"), QStringLiteral("Superior"),
                                     &PrintTemplateLayout::marginTop),
        m_controls->marginField(
            QStringLiteral("margin_bottom"), QStringLiteral("Inferior"), &PrintTemplateLayout::marginBottom)));
    column->addWidget(sideBySide(m_controls->marginField(QStringLiteral("margin_left"), QStringLiteral("Esquerda"),
                                     &PrintTemplateLayout::marginLeft),
        m_controls->marginField(
            QStringLiteral("margin_right"), QStringLiteral("Direita"), &PrintTemplateLayout::marginRight)));
    column->addWidget(groupTitle(QStringLiteral("Pedido de exames"), u"science",
        QStringLiteral("Lista grande de exames sai dividida ao meio: a primeira metade na coluna da esquerda, a "
                       "segunda na da direita. Vale só para documentos do tipo Exames com um exame por linha; texto "
                       "corrido, como carta para o convênio, sai como sempre.")));
    // The switch stands for a number of columns: on writes 2 and off writes 1. When reading, just
    // 2 counts as on, so any other stored number shows the switch as off.
    column->addWidget(m_controls->plainSwitch(
        QStringLiteral("examColumns"), QStringLiteral("Imprimir a lista de exames em duas colunas"),
        [this] { return m_layout.number(QStringLiteral("exam_list_columns")) == 2; },
        [this](bool on) { m_layout.setValue(QStringLiteral("exam_list_columns"), on ? 2 : 1); }));
    buildWatermarkGroup(column);
    // Takes up the spare height of a tall panel, so the groups stay together at the top instead of
    // spreading out.
    column->addStretch(1);
}

void PrintTemplateTabs::buildWatermarkGroup(QVBoxLayout* column)
{
    column->addWidget(groupTitle(QStringLiteral("Marca d'água"), u"water_drop",
        QStringLiteral("As barras movem e dimensionam a marca dentro da folha: Vertical sobe e desce, Horizontal anda "
                       "de um lado ao outro. Nos extremos ela encosta na borda sem vazar.")));
    // Appears under the same condition that makes imagePicker() disable its picker, so a closed
    // picker does not stand there without a notice.
    if (!m_storageEnabled)
        column->addWidget(new StorageUploadBanner(false));
    column->addWidget(m_controls->flagSwitch(QStringLiteral("show_watermark"), QStringLiteral("Exibir marca d'água")));
    // Picker and sliders share one container, so a single rule shows or hides them together. The
    // switch stays outside it; inside, it would vanish when turned off and could not be turned on
    // again.
    auto* details = new QWidget;
    auto* inner = new QVBoxLayout(details);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(imagePicker(QStringLiteral("watermark"), QStringLiteral("Nenhuma imagem de marca d'água"),
        QStringLiteral("Marca d'água. Toque para alterar.")));
    inner->addWidget(
        m_controls->slider(QStringLiteral("watermark_offset_y"), QStringLiteral("Vertical"), { 0, 100, 5 }));
    inner->addWidget(
        m_controls->slider(QStringLiteral("watermark_offset_x"), QStringLiteral("Horizontal"), { 0, 100, 5 }));
    inner->addWidget(
        m_controls->slider(QStringLiteral("watermark_size_pct"), QStringLiteral("Tamanho"), { 10, 100, 5 }));
    // The range starts at 2 and not at 0, so the slider alone cannot make the mark vanish; hiding
    // it is left to the switch above.
    inner->addWidget(
        m_controls->slider(QStringLiteral("watermark_opacity"), QStringLiteral("Opacidade"), { 2, 100, 5 }));
    m_controls->visibleWhen(details, [this] { return m_layout.flag(QStringLiteral("show_watermark")); });
    column->addWidget(details);
}

void PrintTemplateTabs::buildHeaderTab(QVBoxLayout* column)
{
    // Stands at the top of the tab because two groups below hold an image picker, the header image
    // and the logo.
    if (!m_storageEnabled)
        column->addWidget(new StorageUploadBanner(false));
    column->addWidget(groupTitle(QStringLiteral("Imagem do cabeçalho"), u"image",
        QStringLiteral("Largura total: a imagem vai de borda a borda, encosta no topo do papel e a margem superior "
                       "passa a ser o espaço abaixo dela — a barra de altura deixa a faixa mais grossa ou mais fina. "
                       "Ajustável: você escolhe largura, altura e para que lado ela vai. Ligue \"Manter proporção da "
                       "imagem\" para a faixa sair na proporção original, sem esticar. Tamanho recomendado: 2480 × "
                       "300 px."),
        QStringLiteral("header_image")));
    column->addWidget(
        m_controls->flagSwitch(QStringLiteral("show_header_image"), QStringLiteral("Imagem de cabeçalho (timbrado)")));
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->addWidget(imagePicker(QStringLiteral("header_image"), QStringLiteral("Nenhuma imagem de cabeçalho"),
        QStringLiteral("Imagem de cabeçalho. Toque para alterar.")));
    headerColumn->addWidget(imageAdjustments(QStringLiteral("header_image")));
    // Hiding follows the flag only: the condition reads the layout and writes nothing, so the
    // chosen image and its adjustments are not changed by it.
    m_controls->visibleWhen(header, [this] { return m_layout.flag(QStringLiteral("show_header_image")); });
    column->addWidget(header);
    column->addWidget(groupTitle(QStringLiteral("Dados da clínica"), u"domain", {}, QStringLiteral("clinic_data")));
    column->addWidget(
        m_controls->flagSwitch(QStringLiteral("show_clinic_data"), QStringLiteral("Dados da clínica no topo")));
    // Holds the tick boxes and, nested inside, the logo controls. The logo part is therefore
    // visible only with both "show_clinic_data" and "clinic_logo" on; the first flag off hides it
    // whatever the second one says.
    auto* clinic = new QWidget;
    auto* clinicColumn = new QVBoxLayout(clinic);
    clinicColumn->setContentsMargins(0, 0, 0, 0);
    clinicColumn->addWidget(m_controls->ticks({ { QStringLiteral("clinic_logo"), QStringLiteral("Logo") },
        { QStringLiteral("clinic_name"), QStringLiteral("Nome") },
        { QStringLiteral("clinic_address"), QStringLiteral("Endereço") },
        { QStringLiteral("clinic_phone"), QStringLiteral("Telefone") },
        { QStringLiteral("clinic_document"), QStringLiteral("CNPJ") } }));
    auto* logo = new QWidget;
    auto* logoColumn = new QVBoxLayout(logo);
    logoColumn->setContentsMargins(0, 0, 0, 0);
    auto* logoLabel = new QWidget;
    auto* logoLine = new QHBoxLayout(logoLabel);
    logoLine->setContentsMargins(0, 0, 0, 0);
    logoLine->addWidget(new QLabel(QStringLiteral("Logo deste modelo (opcional)"), logoLabel));
    logoLine->addWidget(helpIcon(QStringLiteral("Se ficar vazio, o modelo usa a logo cadastrada na identidade da "
                                                "clínica (Configurações > Instituição)."),
        logoLabel));
    logoLine->addStretch(1);
    logoColumn->addWidget(logoLabel);
    // An empty picker is a valid choice here, so its placeholder names the clinic's logo as what
    // is used instead of reporting a missing image.
    logoColumn->addWidget(imagePicker(QStringLiteral("logo"), QStringLiteral("Usar logo da clínica"),
        QStringLiteral("Logo do modelo. Toque para alterar.")));
    logoColumn->addWidget(m_controls->wordSelect(QStringLiteral("clinic_logo_align"), QStringLiteral("Lado da logo"),
        options({ { "left", "Esquerda" }, { "right", "Direita" } })));
    logoColumn->addWidget(
        m_controls->slider(QStringLiteral("clinic_logo_size_pct"), QStringLiteral("Tamanho"), { 20, 200, 5 }));
    // Starts at 0 with no negative side, so the slider can move the logo inwards but not towards
    // the paper's edge.
    logoColumn->addWidget(m_controls->slider(QStringLiteral("clinic_logo_offset_x_mm"),
        QStringLiteral("Deslocamento para o centro"), { 0, 20, 1, QStringLiteral(" mm") }));
    logoColumn->addWidget(m_controls->slider(QStringLiteral("clinic_logo_offset_y_mm"),
        QStringLiteral("Deslocamento para baixo"), { 0, 20, 1, QStringLiteral(" mm") }));
    m_controls->visibleWhen(logo, [this] { return m_layout.flag(QStringLiteral("clinic_logo")); });
    clinicColumn->addWidget(logo);
    m_controls->visibleWhen(clinic, [this] { return m_layout.flag(QStringLiteral("show_clinic_data")); });
    column->addWidget(clinic);
    column->addStretch(1);
}

void PrintTemplateTabs::buildContentTab(QVBoxLayout* column)
{
    column->addWidget(groupTitle(QStringLiteral("Identificação"), u"badge",
        QStringLiteral("Caixas: estilo receituário de controle especial, com os rótulos em negrito e os campos "
                       "separados em grade. Linha corrida: formato compacto, tudo numa linha só."),
        QStringLiteral("identification")));
    // The last argument derives a size from the body font: with a body of 11 pt it gives 9. It
    // reads the layout at each call, so it follows a later change of the font size on the first
    // tab.
    column->addWidget(
        m_controls->slider(QStringLiteral("header_font_size"), QStringLiteral("Tamanho da letra dos dados"),
            { 8, 20, 1, QStringLiteral(" pt") }, [this] { return m_layout.fontSize - 2; }));
    column->addWidget(m_controls->flagSwitch(QStringLiteral("show_patient_data"), QStringLiteral("Dados do paciente")));
    // These ticks are flags of their own below the group switch. "patient_name" can be on while
    // "show_patient_data" is off, so code reading the layout has to look at both.
    QWidget* patient = m_controls->ticks({ { QStringLiteral("patient_name"), QStringLiteral("Nome") },
        { QStringLiteral("patient_cpf"), QStringLiteral("CPF") },
        { QStringLiteral("patient_rg"), QStringLiteral("RG") },
        { QStringLiteral("patient_dob"), QStringLiteral("Nascimento") },
        { QStringLiteral("patient_age"), QStringLiteral("Idade") },
        { QStringLiteral("patient_gender"), QStringLiteral("Sexo") },
        { QStringLiteral("patient_phone"), QStringLiteral("Telefone") },
        { QStringLiteral("patient_address"), QStringLiteral("Endereço") } });
    m_controls->visibleWhen(patient, [this] { return m_layout.flag(QStringLiteral("show_patient_data")); });
    column->addWidget(patient);
    column->addWidget(
        m_controls->flagSwitch(QStringLiteral("show_professional_data"), QStringLiteral("Dados do profissional")));
    QWidget* professional = m_controls->ticks({ { QStringLiteral("professional_name"), QStringLiteral("Nome") },
        { QStringLiteral("professional_crm"), QStringLiteral("CRM/CRO/UF") },
        { QStringLiteral("professional_cpf"), QStringLiteral("CPF") },
        { QStringLiteral("professional_rqe"), QStringLiteral("RQE") },
        { QStringLiteral("professional_specialty"), QStringLiteral("Especialidade") },
        { QStringLiteral("professional_phone"), QStringLiteral("Telefone") },
        { QStringLiteral("professional_email"), QStringLiteral("E-mail") } });
    m_controls->visibleWhen(professional, [this] { return m_layout.flag(QStringLiteral("show_professional_data")); });
    column->addWidget(professional);
    // Stays visible whatever the two data switches say, because the style applies to the patient
    // and the professional block alike.
    column->addWidget(m_controls->wordSelect(QStringLiteral("identification_layout"),
        QStringLiteral("Estilo dos blocos de identificação"),
        options({ { "boxed", "Caixas (estilo receita controlada)" }, { "inline", "Linha corrida (compacto)" } })));
    column->addWidget(m_controls->wordSelect(QStringLiteral("identification_scope"),
        QStringLiteral("Identificação (paciente/emitente) aparece em"),
        options({ { "all", "Todas as páginas" }, { "first", "Apenas a primeira página" } })));
    column->addWidget(groupTitle(QStringLiteral("Data e título"), u"event", {}, QStringLiteral("date_title")));
    column->addWidget(m_controls->flagSwitch(QStringLiteral("show_date"), QStringLiteral("Exibir data")));
    QWidget* datePosition = m_controls->wordSelect(QStringLiteral("date_position"), QStringLiteral("Posição da data"),
        options({ { "top", "Acima (junto com os dados do paciente/emitente)" }, { "bottom", "Abaixo do título" } }));
    // Where the date goes matters only while a date is shown, so the select follows that switch.
    m_controls->visibleWhen(datePosition, [this] { return m_layout.flag(QStringLiteral("show_date")); });
    column->addWidget(datePosition);
    column->addWidget(
        m_controls->flagSwitch(QStringLiteral("show_title"), QStringLiteral("Exibir título do documento")));
    auto* title = new QWidget;
    auto* titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    // Works like the size of the identification text, but upwards: a body of 11 pt gives a title
    // of 15.
    titleColumn->addWidget(
        m_controls->slider(QStringLiteral("title_font_size"), QStringLiteral("Tamanho da letra do título"),
            { 8, 40, 1, QStringLiteral(" pt") }, [this] { return m_layout.fontSize + 4; }));
    titleColumn->addWidget(m_controls->slider(QStringLiteral("title_space_before_mm"),
        QStringLiteral("Espaço acima do título"), { 0, 40, 1, QStringLiteral(" mm") }));
    titleColumn->addWidget(m_controls->slider(QStringLiteral("title_space_after_mm"),
        QStringLiteral("Espaço abaixo do título"), { 0, 40, 1, QStringLiteral(" mm") }));
    m_controls->visibleWhen(title, [this] { return m_layout.flag(QStringLiteral("show_title")); });
    column->addWidget(title);
    buildValidationGroup(column);
    column->addStretch(1);
}

void PrintTemplateTabs::buildValidationGroup(QVBoxLayout* column)
{
    column->addWidget(groupTitle(QStringLiteral("Validação"), u"verified",
        QStringLiteral("No documento ASSINADO o selo ICP-Brasil e o QR de verificação saem sempre, mesmo com as "
                       "chaves abaixo desligadas — por isso a escolha de onde eles aparecem (todas as páginas ou "
                       "apenas a última) fica sempre visível. As chaves valem para a impressão comum, sem assinatura."),
        QStringLiteral("validation")));
    // The two labels are the same for each select, but the stored words differ by key: the stamp
    // uses "all" and "last", the seal "footer" and "signature", the QR code "footer" and
    // "content_end". The callers pass the words, so these pairs must not be swapped or merged.
    const auto scope = [](const char* all, const char* last) {
        return options({ { all, "Todas as páginas" }, { last, "Apenas a última página" } });
    };
    column->addWidget(
        m_controls->flagSwitch(QStringLiteral("show_signature"), QStringLiteral("Carimbo do profissional")));
    auto* signature = new QWidget;
    auto* signatureColumn = new QVBoxLayout(signature);
    signatureColumn->setContentsMargins(0, 0, 0, 0);
    signatureColumn->addWidget(m_controls->wordSelect(
        QStringLiteral("signature_scope"), QStringLiteral("Carimbo aparece em"), scope("all", "last")));
    signatureColumn->addWidget(m_controls->wordSelect(
        QStringLiteral("signature_align"), QStringLiteral("Posição da assinatura"), alignOptions()));
    // The stamp's own options disappear with its switch, unlike the seal and QR positions below,
    // which remain.
    m_controls->visibleWhen(signature, [this] { return m_layout.flag(QStringLiteral("show_signature")); });
    column->addWidget(signature);
    // Each tuple holds the switch's flag, its label, the key of the position, the word stored for
    // the last page, and the select's label with the switch on and off. Seal and QR code need the
    // same two controls, so one loop builds both.
    for (const auto& [flag, label, positionKey, last, onLabel, offLabel] :
        { std::tuple("show_signature_seal", "Selo ICP-Brasil", "signature_seal_position", "signature",
              "Selo aparece em", "Selo do documento assinado aparece em"),
            std::tuple("show_patient_qr", "QR Code", "qr_position", "content_end", "QR Code aparece em",
                "QR Code do documento assinado aparece em") }) {
        const QString key = QString::fromLatin1(flag);
        column->addWidget(m_controls->flagSwitch(key, QString::fromUtf8(label)));
        // The cast is needed to reach frame() for the label and is not checked at run time. It
        // holds only as long as wordSelect() returns an AppSelectField.
        auto* position = static_cast<AppSelectField*>(m_controls->wordSelect(
            QString::fromLatin1(positionKey), QString::fromUtf8(onLabel), scope("footer", last)));
        // There is deliberately no visibleWhen() here: a signed document carries the seal and the
        // QR code even with the switch off, so the position still matters. Only the label changes;
        // with "show_patient_qr" off it reads "QR Code do documento assinado aparece em". Key and
        // labels are copied into the callback, since the loop's variables are gone when it runs.
        m_controls->onSync([this, position, key, on = QString::fromUtf8(onLabel), off = QString::fromUtf8(offLabel)] {
            position->frame()->setLabel(m_layout.flag(key) ? on : off);
        });
        column->addWidget(position);
    }
    QWidget* verification = m_controls->ticks(
        { { QStringLiteral("qr_verification_text"), QStringLiteral("Texto de verificação ao lado do QR") } }, 320);
    // Unlike the position of the QR code, this tick is hidden when the switch is off.
    m_controls->visibleWhen(verification, [this] { return m_layout.flag(QStringLiteral("show_patient_qr")); });
    column->addWidget(verification);
}

void PrintTemplateTabs::buildFooterTab(QVBoxLayout* column)
{
    if (!m_storageEnabled)
        column->addWidget(new StorageUploadBanner(false));
    column->addWidget(groupTitle(QStringLiteral("Numeração de páginas"), u"tag", {}, QStringLiteral("page_number")));
    column->addWidget(m_controls->flagSwitch(
        QStringLiteral("show_page_number"), QStringLiteral("Numerar páginas (acima do rodapé)")));
    // Shown only while pages are numbered, so the alignment is never offered without a number to
    // align.
    QWidget* align = m_controls->wordSelect(
        QStringLiteral("page_number_align"), QStringLiteral("Alinhamento da numeração"), alignOptions());
    m_controls->visibleWhen(align, [this] { return m_layout.flag(QStringLiteral("show_page_number")); });
    column->addWidget(align);
    column->addWidget(groupTitle(QStringLiteral("Dados da clínica"), u"domain", {}, QStringLiteral("footer_clinic")));
    column->addWidget(
        m_controls->flagSwitch(QStringLiteral("footer_clinic_data"), QStringLiteral("Dados da clínica no rodapé")));
    // Offers fewer parts than the header's clinic block and stores them under "footer_clinic_"
    // keys, so a name ticked at the top is independent of the one in the footer.
    QWidget* parts = m_controls->ticks({ { QStringLiteral("footer_clinic_name"), QStringLiteral("Nome") },
        { QStringLiteral("footer_clinic_address"), QStringLiteral("Endereço") },
        { QStringLiteral("footer_clinic_phone"), QStringLiteral("Telefone") } });
    m_controls->visibleWhen(parts, [this] { return m_layout.flag(QStringLiteral("footer_clinic_data")); });
    column->addWidget(parts);
    column->addWidget(groupTitle(QStringLiteral("Imagem do rodapé"), u"image",
        QStringLiteral("Mesmos ajustes da imagem de cabeçalho. Em \"Largura total\" a imagem encosta na base do papel "
                       "e a margem inferior fica acima dela; a barra de altura deixa a faixa mais grossa ou mais fina. "
                       "Ligue \"Manter proporção da imagem\" para a faixa sair na proporção original, sem esticar. "
                       "Tamanho recomendado: 2480 × 300 px (largura total do A4)."),
        QStringLiteral("footer_image")));
    column->addWidget(m_controls->flagSwitch(QStringLiteral("show_footer_image"), QStringLiteral("Imagem de rodapé")));
    // Mirrors the header tab: the picker and the shared adjustments sit in one container under the
    // image's switch. The "footer_image" prefix keeps its values apart from the header's, so each
    // image has its own mode, height and ratio setting.
    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->addWidget(imagePicker(QStringLiteral("footer_image"), QStringLiteral("Nenhuma imagem de rodapé"),
        QStringLiteral("Imagem de rodapé. Toque para alterar.")));
    footerColumn->addWidget(imageAdjustments(QStringLiteral("footer_image")));
    m_controls->visibleWhen(footer, [this] { return m_layout.flag(QStringLiteral("show_footer_image")); });
    column->addWidget(footer);
    column->addStretch(1);
}

} // namespace oravela

#include "moc_print_template_tabs.cpp"
