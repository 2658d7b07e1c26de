#pragma once

class QVBoxLayout;
class QWidget;

namespace oravela {

class FinancialResultPanel;

// The thirteen chart cards of the panel, in their rows, added to `column`; each is registered with the
// panel for the export.
void addResultPanelCards(FinancialResultPanel& panel, QVBoxLayout* column, QWidget* parent);

} // namespace oravela
