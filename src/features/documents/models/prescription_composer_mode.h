#pragma once

#include <QString>

#include <optional>

namespace oravela {

// How the documents tab's prescription editor writes a prescription.
enum class PrescriptionComposerMode {
    free, // the rich-text editor
    assisted, // the medication composer
    ai, // the prescription assistant beside the medication composer
    memed, // the outside prescribing service's panel, offered only while that service is available
};

// The preference the documents tab keeps the chosen mode under.
inline const QString prescriptionComposerModeKey = QStringLiteral("prescription_composer_mode_v1");

// The stored name ("free", "assisted", "ai", "memed").
QString prescriptionComposerModeName(PrescriptionComposerMode mode);
// A stored name back; "search" (an older name) reads as assisted, anything else as free.
PrescriptionComposerMode prescriptionComposerModeFromName(const std::optional<QString>& name);

struct PrescriptionComposerModeLabel
{
    QString label;
    QString tooltip;
};
// "Livre", "Tópico", "Assistido", "Memed" with their explanations, for the mode switch.
PrescriptionComposerModeLabel prescriptionComposerModeLabel(PrescriptionComposerMode mode);

} // namespace oravela
