/*
 * Assembles the whole gallery page from fixed sample data. Each section function here builds its
 * widgets, puts them in a layout without a parent and passes that to gallerySection(), which
 * returns a titled box. buildKitGallery() places those boxes in two columns and adds the sections
 * from the other gallery headers below them at full width. professionals() and statuses() supply
 * the options for several sections, so the values preselected there must match what these two
 * produce.
 */
#include "kit_gallery.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_settings_button.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_grid.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/data/member_pair_row.h"
#include "core/widgets/data/sortable_header_label.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_field_with_add_button.h"
#include "core/widgets/fields/app_picker_field.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_option_row.h"
#include "features/payments/asaas_seal.h"
#include "features/whatsapp/whatsapp_delivery_icon.h"

#include "gallery_data.h"
#include "gallery_patients_and_hours.h"
#include "gallery_pickers_and_panels.h"
#include "gallery_rich_text.h"
#include "gallery_section.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela::gallery {

namespace {

// Returns a layout without a parent, which the caller must add to another layout. The alignment
// makes the row keep its natural width at the left instead of spreading across the section.
QHBoxLayout* row()
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return layout;
}

QList<AppSelectOption> professionals()
{
    JsonList members;
    // The size is read before the append, so ids run from 1 to 4. The e-mail name is the last word
    // in lower case: "Dra. Ana Souza" gives "souza".
    for (const char* name : { "Dra. Ana Souza", "Dr. Bruno Lima", "Carla Mendes", "Diego Rocha" })
        members.append(QJsonObject { { QStringLiteral("id"), members.size() + 1 },
            { QStringLiteral("name"), QString::fromUtf8(name) },
            { QStringLiteral("email"),
                QString(QString::fromUtf8(name).section(u' ', -1).toLower() + u"@clinica.com") } });
    return memberSelectOptions(members);
}

QList<AppSelectOption> statuses()
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Todos"), {}) };
    // The colours include the leading FF alpha byte because fromRgba() keeps alpha; without it
    // they would be fully transparent.
    const std::pair<const char*, QRgb> entries[]
        = { { "Agendado", 0xFF5A7A9B }, { "Confirmado", 0xFF5A8B6C }, { "Cancelado", 0xFFC45C4C } };
    for (const auto& [label, color] : entries) {
        AppSelectOption option = labeledValueOption(QString::fromUtf8(label), QString::fromUtf8(label).toLower());
        option.color = QColor::fromRgba(color);
        options.append(option);
    }
    return options;
}

// Shows the create button styles twice, then the settings buttons and the plain button kinds. The
// first two groups live in widgets of their own so that a FlowLayout can wrap them, while the
// third is an ordinary row.
QWidget* buttons()
{
    auto* grid = new QVBoxLayout;
    // The buttons wrap instead of shrinking, so each shows its whole label.
    auto* firstBox = new QWidget;
    auto* first = new FlowLayout(firstBox, 10, 10);
    const std::pair<AppCreateButtonStyle, const char*> looks[] = { { AppCreateButtonStyle::primary, "Novo item" },
        { AppCreateButtonStyle::tonal, "Novo kit" }, { AppCreateButtonStyle::accent, "Nova sala" },
        { AppCreateButtonStyle::report, "Relatório" }, { AppCreateButtonStyle::settings, "Ajustes" } };
    for (const auto& [look, label] : looks)
        first->addWidget(new AppCreateButton(QString::fromUtf8(label), AppIconKind::add, look));
    auto* secondBox = new QWidget;
    auto* second = new FlowLayout(secondBox, 10, 10);
    // Repeats the same five styles with the last constructor argument set to true, so the two
    // groups can be compared style by style.
    for (const auto& [look, label] : looks)
        second->addWidget(new AppCreateButton(QString::fromUtf8(label), AppIconKind::add, look, true));
    auto* disabled
        = new AppCreateButton(QStringLiteral("Desativado"), AppIconKind::add, AppCreateButtonStyle::primary, true);
    disabled->setEnabled(false);
    second->addWidget(disabled);
    second->addWidget(new AppSettingsButton);
    second->addWidget(new AppSettingsButton(QStringLiteral("Configurar")));
    auto* third = row();
    third->addWidget(makeFilledButton(QStringLiteral("Salvar")));
    third->addWidget(makeOutlinedButton(QStringLiteral("Exportar")));
    third->addWidget(makeTextButton(QStringLiteral("Cancelar")));
    third->addWidget(new AppActionChip(QStringLiteral("Limpar filtros"), AppIconKind::filterOff));
    // The extra colour argument is what sets this chip apart from the one before it, which uses
    // the default.
    third->addWidget(new AppActionChip(QStringLiteral("Cobrar"), AppIconKind::add, appColors().danger));
    grid->addWidget(firstBox);
    grid->addWidget(secondBox);
    grid->addLayout(third);
    return gallerySection(QStringLiteral("Botões"), grid);
}

// Pairs a filter without a value with one that has a value, for both single and multiple choice,
// and ends with a period filter.
QWidget* chips()
{
    auto* layout = row();
    auto* status = new AppChipSelect(QStringLiteral("Status"));
    status->setOptions(statuses());
    status->setLabelWhenEmpty(true);
    layout->addWidget(status);
    auto* chosen = new AppChipSelect(QStringLiteral("Status"));
    chosen->setOptions(statuses());
    // The value must equal one that statuses() generates, in lower case, and not the visible
    // label.
    chosen->setValue(QStringLiteral("confirmado"));
    layout->addWidget(chosen);
    auto* multi = new AppMultiChipSelect(QStringLiteral("Categoria"));
    multi->setOptions(professionals());
    // Selects three of the four people by id. The ids are given as strings although
    // professionals() stores them as numbers.
    multi->setSelectedValues({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    layout->addWidget(multi);
    // Gets neither options nor a selection, to show the control with nothing in it.
    auto* empty = new AppMultiChipSelect(QStringLiteral("Itens"));
    layout->addWidget(empty);
    layout->addWidget(new PeriodFilter(PeriodSelection { QStringLiteral("current_month"), {}, {} }));
    return gallerySection(QStringLiteral("Filtros em pílula"), layout);
}

// Creates the fields first and places them in a grid at the end, so their position follows from
// their order in the cells list alone.
QWidget* fields()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    auto* dropDown = new AppSelectField(QStringLiteral("Status"));
    dropDown->setOptions(statuses());
    dropDown->setValue(QStringLiteral("agendado"));
    auto* searchable = new AppSelectField(QStringLiteral("Profissional"));
    searchable->setOptions(professionals());
    // The manage action is an empty callback, so choosing it does nothing in the gallery.
    searchable->setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar profissionais") });
    searchable->setValue(QStringLiteral("1"));
    auto* empty = new AppSelectField(QStringLiteral("Sala"));
    empty->setPlaceholder(QStringLiteral("Selecione"));
    empty->setOptions(professionals());
    empty->setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar salas") });
    // A null value yields the error text, and any other value yields no error.
    empty->setValidator([](const QVariant& value) {
        return value.isNull() ? std::optional(QStringLiteral("Escolha uma sala")) : std::nullopt;
    });
    // Validation is run by hand because nobody submits a form here. No value has been set on this
    // field, and null is the case the validator rejects.
    empty->validate();
    auto* picker = new AppPickerField(
        QStringLiteral("Agendamento"), QStringLiteral("Sem data de agendamento"), AppIconKind::calendar);
    auto* pickerWithValue
        = new AppPickerField(QStringLiteral("1º Vencimento"), QStringLiteral("Selecionar"), AppIconKind::calendar);
    pickerWithValue->setValueText(QStringLiteral("10/03/2027"));
    pickerWithValue->setClearable(true);
    auto* date = new AppDateField(QStringLiteral("Vencimento"));
    date->setValue(QDate(2027, 3, 10));
    auto* time = new AppTimeField(QStringLiteral("Início do expediente"));
    time->setHint(QStringLiteral("08:00"));
    time->setText(QStringLiteral("0800"));
    auto* color = new AppColorPickerField(QStringLiteral("Cor da etapa"), QStringLiteral("#5A7A9B"));
    auto* cpf = new QLineEdit;
    // The formatter is installed before the text is set; the other way round, it would not see
    // that change. The text is given as bare digits, and the currency field below follows the same
    // order.
    installInputFormatter(cpf, AppMasks::cpf());
    cpf->setText(QStringLiteral("12345678901"));
    auto* money = new QLineEdit;
    installInputFormatter(money, AppMasks::currency());
    money->setText(QStringLiteral("123456"));
    auto* patient = new AppSelectField(QStringLiteral("Paciente"));
    patient->setOptions(professionals());
    patient->setPlaceholder(QStringLiteral("Buscar paciente"));
    // Passes false as the second member, where the two other manage actions in this section pass
    // true.
    patient->setManage(AppSelectManage { [] {}, false, QStringLiteral("Gerenciar") });
    // The CPF and currency inputs are plain line edits, so they are wrapped in frames that supply
    // their labels. Inserting a cell in the middle shifts all the later ones.
    QList<QWidget*> cells { dropDown, searchable, empty, picker, pickerWithValue, date, time, color,
        new AppFieldFrame(QStringLiteral("CPF"), cpf), new AppFieldFrame(QStringLiteral("Valor"), money),
        new AppFieldWithAddButton(patient, QStringLiteral("Cadastrar paciente"), AppIconKind::personAdd) };
    // Fills three columns row by row: cell 7, the colour picker, lands in row 2, column 1. The
    // eleven cells end at row 3, column 1, leaving the last place empty.
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells.at(i), i / 3, i % 3, Qt::AlignTop);
    return gallerySection(QStringLiteral("Campos"), grid);
}

// Shows a tab bar, a chip bar and three segmented bars, with empty callbacks on the segments so
// that clicking one triggers no action here.
QWidget* bars()
{
    auto* column = new QVBoxLayout;
    QList<AppTab> tabs;
    for (const char* label : { "Dados", "Agenda", "Prontuário", "Financeiro", "Documentos", "Fotos", "Exames",
             "Orçamentos", "Planos", "Diário" })
        tabs.append({ QString::fromUtf8(label) });
    // Gives the second tab, "Agenda", an icon; the index depends on the order of the labels above.
    tabs[1].icon = AppIconKind::calendar;
    auto* tabBar = new AppTabBar(tabs);
    tabBar->setShowScrollArrows(true);
    // Caps the bar at 620 pixels however wide the column is, so ten tabs have to share limited
    // room while the scroll arrows are enabled.
    tabBar->setMaximumWidth(620);
    column->addWidget(tabBar);
    QList<AppTabChipItem> chipItems;
    // The size is read before each append, so the comparison is true just once, when one item is
    // already in the list. That marks the second chip, "Funis".
    for (const char* label :
        { "Leads", "Funis", "Etiquetas", "Conversões", "Interações", "Exportações", "Anúncios", "Configurações" })
        chipItems.append({ QString::fromUtf8(label), chipItems.size() == 1 });
    auto* chipBar = new AppTabChipBar(chipItems);
    chipBar->setMaximumWidth(620);
    column->addWidget(chipBar);
    auto* segments = new QVBoxLayout;
    // Aligning the nested layout to the left keeps the segmented bars from being stretched over
    // the full column.
    segments->setAlignment(Qt::AlignLeft);
    segments->addWidget(new AppSegmentedBar({ { QStringLiteral("Dia"), false, [] {} },
        { QStringLiteral("Semana"), true, [] {} }, { QStringLiteral("Mês"), false, [] {} } }));
    AppSegmentedBarOptions multi;
    // Multiple selection is what allows two segments, "Receitas" and "Despesas", to start selected
    // together; the bar above has a single one.
    multi.multiSelect = true;
    segments->addWidget(
        new AppSegmentedBar({ { QStringLiteral("Receitas"), true, [] {} }, { QStringLiteral("Despesas"), true, [] {} },
                                { QStringLiteral("Transferências"), false, [] {} } },
            multi));
    AppSegmentedBarOptions dark;
    dark.dark = true;
    segments->addWidget(new AppSegmentedBar({ { QStringLiteral("Transcrição"), true, [] {}, AppIconKind::doneAll },
                                                { QStringLiteral("Análises"), false, [] {} } },
        dark));
    column->addLayout(segments);
    return gallerySection(QStringLiteral("Abas e segmentos"), column);
}

// Shows a grid of figures built through callbacks, then a surface card and a single compact figure
// card made directly.
QWidget* cards()
{
    auto* column = new QVBoxLayout;
    QList<KpiGrid::CardBuilder> builders;
    // The no-break space between "R$" and the amount keeps the two from being split across lines.
    const std::tuple<const char*, const char*, AppIconKind, const char*> figures[] = {
        { "Receita do mês", "R$\u00A048.350,00", AppIconKind::arrowUp, "+12% sobre o mês passado" },
        { "Despesas", "R$\u00A021.904,10", AppIconKind::arrowDown, "" },
        { "Atendimentos", "312", AppIconKind::calendar, "28 hoje" },
        { "Ticket médio", "R$\u00A0154,97", AppIconKind::tune, "" },
    };
    for (const auto& [label, value, icon, subtitle] : figures) {
        // The grid receives builders instead of finished cards, and passes in whether the card
        // should be compact. Each call creates a new card. The captures are copies of pointers to
        // string literals, which last as long as the program, so a builder stays valid after this
        // function returns.
        builders.append([label, value, icon, subtitle](bool compact) {
            auto* card = new KpiCard(QString::fromUtf8(label), QString::fromUtf8(value), icon);
            card->setCompact(compact);
            card->setSubtitle(QString::fromUtf8(subtitle));
            return card;
        });
    }
    auto* grid = new KpiGrid(builders);
    column->addWidget(grid);
    auto* lower = row();
    auto* surface = new AppSurfaceCard;
    // Marks the card as tappable, but no handler is connected to it here.
    surface->setTappable(true);
    auto* inside = new QWidget;
    auto* insideColumn = new QVBoxLayout(inside);
    insideColumn->setContentsMargins(0, 0, 0, 0);
    insideColumn->addWidget(new QLabel(QStringLiteral("Cartão de superfície")));
    insideColumn->addWidget(new AsaasSeal);
    surface->setContent(inside);
    lower->addWidget(surface);
    auto* compact = new KpiCard(QStringLiteral("Em estoque"), QStringLiteral("1.204"), AppIconKind::check);
    // Outside the grid no builder passes the compact flag, so it is set by hand. The long subtitle
    // shows how the compact form copes with more text than the grid cards have.
    compact->setCompact(true);
    compact->setSubtitle(QStringLiteral("Itens ativos em todas as unidades da clínica"));
    lower->addWidget(compact);
    column->addLayout(lower);
    return gallerySection(QStringLiteral("Cartões"), column);
}

// Combines sortable headers, delivery icons and several kinds of list row in one column.
QWidget* lists()
{
    auto* column = new QVBoxLayout;
    auto* header = row();
    auto* name = new SortableHeaderLabel(QStringLiteral("Nome"));
    // The three headers cover three states: both flags true here, the second flag false on "Data",
    // and "Valor" left as constructed.
    name->setSort(true, true);
    header->addWidget(name);
    auto* date = new SortableHeaderLabel(QStringLiteral("Data"));
    date->setSort(true, false);
    header->addWidget(date);
    header->addWidget(new SortableHeaderLabel(QStringLiteral("Valor")));
    for (const char* status : { "pending", "sent", "delivered", "read", "failed" })
        header->addWidget(new WhatsAppDeliveryIcon(QString::fromLatin1(status)));
    column->addLayout(header);
    auto* listRow = new AppInteractiveListRow(new QLabel(QStringLiteral("Consulta de retorno")),
        new AppActionChip(QStringLiteral("Abrir"), AppIconKind::arrowForward));
    listRow->setLeading(new MemberAvatarRow(QStringLiteral("Ana Souza"), {}, 32));
    listRow->setSubtitle(new QLabel(QStringLiteral("Hoje, 14:30 · Sala 2")));
    listRow->setClickable(true);
    column->addWidget(listRow);
    column->addWidget(new MemberPairRow(QStringLiteral("Dra. Ana Souza"), {}, QStringLiteral("Dr. Bruno Lima"), {}));
    // Copies the option out, because the list returned by professionals() is temporary and a plain
    // reference to its element would dangle after this statement.
    AppSelectOption option = professionals().at(1);
    column->addWidget(new AppSelectOptionRow(option));
    column->addWidget(new AppSelectOptionRow(statuses().at(2)));
    return gallerySection(QStringLiteral("Listas"), column);
}

// Compares a bar holding just a search box with one that also carries filters.
QWidget* filterBars()
{
    auto* column = new QVBoxLayout;
    column->addWidget(new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome, e-mail, telefone ou documento")));
    auto* merged = new FilterBar(QStringLiteral("Buscar plano"));
    auto* status = new AppChipSelect(QStringLiteral("Status"));
    status->setOptions(statuses());
    status->setLabelWhenEmpty(true);
    auto* multi = new AppMultiChipSelect(QStringLiteral("Profissional"));
    multi->setOptions(professionals());
    multi->setSelectedValues({ QStringLiteral("2") });
    merged->setFilters({ status, multi });
    merged->setClearFiltersEnabled(true);
    // The active state is set explicitly, in agreement with the professional preselected above;
    // the bar is also kept expanded so its filters stay in view.
    merged->setHasActiveFilters(true);
    merged->setAlwaysExpanded(true);
    column->addWidget(merged);
    return gallerySection(QStringLiteral("Barra de filtros"), column);
}

} // namespace

// Builds the page once, under the given parent, and returns it. The object name gives other code a
// way to find this widget with findChild().
QWidget* buildKitGallery(QWidget* parent)
{
    auto* gallery = new QWidget(parent);
    gallery->setObjectName(QStringLiteral("kitGallery"));
    gallery->setAutoFillBackground(true);
    auto* page = new QVBoxLayout(gallery);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(32);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(32);
    auto* left = new QVBoxLayout;
    left->setSpacing(24);
    left->addWidget(buttons());
    left->addWidget(chips());
    left->addWidget(fields());
    // Here rather than under the lists: the right column would otherwise need more than the page height.
    left->addWidget(filterBars());
    // The stretch at the end of each column absorbs the height difference, so the sections of the
    // shorter column stay packed at the top.
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(24);
    right->addWidget(bars());
    right->addWidget(cards());
    right->addWidget(lists());
    right->addStretch(1);
    // Equal stretch factors give both columns the same share of the width, as far as their minimum
    // sizes permit.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    page->addLayout(columns);
    // These sections go to the page layout and not to a column, which gives them the full width
    // below both columns.
    page->addWidget(dataSection());
    page->addWidget(patientsAndHoursSection());
    page->addWidget(richTextSection());
    page->addWidget(pickersAndPanelsSection());
    return gallery;
}

} // namespace oravela::gallery
