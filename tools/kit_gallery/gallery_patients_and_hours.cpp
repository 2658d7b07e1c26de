/*
 * Stacks samples of patient avatars and a patient link, a clinic brand bar, a weekly hours editor
 * and a price summary with frequency badges into one gallery section. Each helper returns a widget
 * without a parent, which the section's column then takes in. All values are fixed samples.
 */
#include "gallery_patients_and_hours.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/frequency_badge.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/data/patient_link.h"
#include "core/widgets/data/pricing_section.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/page/clinic_brand_bar.h"

#include "gallery_section.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravela::gallery {

namespace {

QWidget* avatars()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Besides ordinary names, the avatar is tried with an empty name and with one in lower case.
    for (const char* name : { "Maria Aparecida", "José Carlos", "", "ana beatriz" })
        layout->addWidget(new PatientAvatar(QString::fromUtf8(name), {}, 20));
    layout->addWidget(
        new PatientLink(QStringLiteral("Maria Aparecida da Silva"), QStringLiteral("1"), { appColors().sage700 }));
    layout->addStretch(1);
    return row;
}

QWidget* week()
{
    auto* editor = new WeekdayHoursEditor(
        {}, { QStringLiteral("bloqueio"), true, QStringLiteral("Sem horário definido"), QStringLiteral("Não atende") });
    // Three days stand for three cases: Monday has hours from 08:00 to 18:00 with a lunch block,
    // Tuesday is switched on but has no hours, and Sunday is switched off.
    editor->setDays({
        { QStringLiteral("mon"), QStringLiteral("Segunda"), true, { { "08:00", "18:00" } },
            { { "12:00", "13:00", "Almoço" } } },
        { QStringLiteral("tue"), QStringLiteral("Terça"), true, {}, {} },
        { QStringLiteral("sun"), QStringLiteral("Domingo"), false, {}, {} },
    });
    return editor;
}

QWidget* pricing()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new PricingSection(QStringLiteral("VALORES"), appColors().sage600);
    section->addRow(new PriceRow(QStringLiteral("Subtotal"), QStringLiteral("R$\u00A01.200,00")));
    section->addRow(
        new PriceRow(QStringLiteral("Desconto"), QStringLiteral("− R$\u00A0120,00"), false, appColors().danger));
    section->addRow(new PriceRow(QStringLiteral("Total"), QStringLiteral("R$\u00A01.080,00"), true));
    layout->addWidget(section, 1);
    auto* badges = new QVBoxLayout;
    for (const char* key : { "weekly", "monthly", "annual", "daily" })
        badges->addWidget(new FrequencyBadge(QString::fromLatin1(key), std::nullopt), 0, Qt::AlignLeft);
    layout->addLayout(badges);
    return row;
}

} // namespace

QWidget* patientsAndHoursSection()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    column->addWidget(avatars());
    column->addWidget(
        new ClinicBrandBar({ QStringLiteral("Clínica Sorriso"), QStringLiteral("Formulário de anamnese") }));
    column->addWidget(week());
    column->addWidget(pricing());
    return gallerySection(QStringLiteral("Pacientes, horários e valores"), column);
}

} // namespace oravela::gallery
