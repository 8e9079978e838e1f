#include "fronts/ExceptionText.h"

#include "Unit_Func.h"
#include "texts/RpxErrors.h"

#include <exception>
#include <new>

namespace {

QString MessageOfCurrentException(TReader reader)
{
    try {
        throw;
    } catch (const ERpxError &error) {
        return error.MessageFor(reader);
    } catch (const std::bad_alloc &) {
        // Its what() is an English class name, of no use to the user.
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception &error) {
        // The standard library's and Qt's texts are UTF-8 on this platform.
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

} // namespace

QString CurrentExceptionText(TReader reader)
{
    return ErrorDisplayText(MessageOfCurrentException(reader));
}
