/*
 * Registers the request id and request result types for reflection and defines the named ids.
 */
#include "AITypes.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FAIRequestID, "/Script/AIModule")
{
	Builder.Property("RequestID", &FAIRequestID::RequestID);
}

REGISTER_ENUM(EPathFollowingRequestResultType, "/Script/AIModule", {"Failed", "AlreadyAtGoal", "RequestSuccessful"});

const FAIRequestID FAIRequestID::AnyRequest(FAIRequestID::AnyRequestID);
// Holds the same value as AnyRequest, so the two compare equal.
const FAIRequestID FAIRequestID::CurrentRequest(FAIRequestID::AnyRequestID);
const FAIRequestID FAIRequestID::InvalidRequest(FAIRequestID::InvalidRequestID);
