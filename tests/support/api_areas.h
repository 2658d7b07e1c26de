#pragma once

namespace oravela {
class ProviderScope;
class AcademyApi;
class AccessMemberApi;
class AccessProfileApi;
class AgendaApi;
class AiSettingsApi;
class AppointmentApi;
class AuthApi;
class DashboardApi;
class DocumentApi;
class FileApi;
class FinancialApi;
class FinancialRegisterApi;
class FinancialReportApi;
class FiscalApi;
class InsurerSettingsApi;
class IntegrationApi;
class MedicalRecordApi;
class NetworkApi;
class NotificationApi;
class PatientApi;
class PatientChargeApi;
class PatientFileApi;
class PatientPaymentSettingsApi;
class PatientRecordApi;
class PaymentAccountApi;
class PrescriptionApi;
class PrintSettingsApi;
class ProcedureCatalogApi;
class ProfileApi;
class ProviderScope;
class PublicApi;
class RoomApi;
class SidebarApi;
class SignatureApi;
class StockApi;
class StockAssistantApi;
class StockRegisterApi;
class SupplierApi;
class TimeClockApi;
class TissApi;
class TranscriptionApi;
class TreatmentPlanApi;
class UnitApi;
} // namespace oravela

namespace oravela::tests {

// Every service area of one scope, for tables of calls that span areas. Declares the areas only: a test
// includes the headers of the areas it calls.
class ApiAreas
{
public:
    explicit ApiAreas(ProviderScope& scope);

    AcademyApi& academy() const;
    AccessMemberApi& accessMembers() const;
    AccessProfileApi& accessProfiles() const;
    AgendaApi& agenda() const;
    AiSettingsApi& aiSettings() const;
    AppointmentApi& appointments() const;
    AuthApi& auth() const;
    DashboardApi& dashboard() const;
    DocumentApi& documents() const;
    FileApi& files() const;
    FinancialApi& financial() const;
    FinancialRegisterApi& financialRegisters() const;
    FinancialReportApi& financialReports() const;
    FiscalApi& fiscal() const;
    InsurerSettingsApi& insurerSettings() const;
    IntegrationApi& integrations() const;
    MedicalRecordApi& medicalRecords() const;
    NetworkApi& network() const;
    NotificationApi& notifications() const;
    PatientApi& patients() const;
    PatientChargeApi& patientCharges() const;
    PatientFileApi& patientFiles() const;
    PatientPaymentSettingsApi& patientPaymentSettings() const;
    PatientRecordApi& patientRecords() const;
    PaymentAccountApi& paymentAccount() const;
    PrescriptionApi& prescriptions() const;
    PrintSettingsApi& printSettings() const;
    ProcedureCatalogApi& procedureCatalog() const;
    ProfileApi& profile() const;
    PublicApi& publicPages() const;
    RoomApi& rooms() const;
    SidebarApi& sidebar() const;
    SignatureApi& signatures() const;
    StockApi& stock() const;
    StockAssistantApi& stockAssistant() const;
    StockRegisterApi& stockRegisters() const;
    SupplierApi& suppliers() const;
    TimeClockApi& timeClock() const;
    TissApi& tiss() const;
    TranscriptionApi& transcriptions() const;
    TreatmentPlanApi& treatmentPlans() const;
    UnitApi& units() const;

private:
    ProviderScope& m_scope;
};

} // namespace oravela::tests
