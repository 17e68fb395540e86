/*
 * Registers the test pawn and its event listener with the reflection system, and fills the
 * listener's records as the pawn raises its events.
 */
#include "PlayerPawnTestTypes.h"

#include "AICharacter.h"
#include "UObject/Reflection.h"
#include "Weapons/BaseBullet.h"

REGISTER_CLASS(ATestPlayerPawn, "/Script/BrennGameTests")
{
}

REGISTER_CLASS(UTestPawnListener, "/Script/BrennGameTests")
{
	// The function pointer carries parameter types but no names, so the names are listed here in
	// signature order.
	Builder.Function(
		TEXT("OnKillCam"), &UTestPawnListener::OnKillCam, FUNC_Native | FUNC_Public, {TEXT("Player"), TEXT("Bullet"), TEXT("Enemy")});
	Builder.Function(TEXT("OnDeath"), &UTestPawnListener::OnDeath);
}

void UTestPawnListener::Listen(ABNPlayerPawn* Pawn)
{
	Pawn->OnRangedKillCamTriggered.AddDynamic(this, &UTestPawnListener::OnKillCam);
	Pawn->OnPlayerDeath.AddDynamic(this, &UTestPawnListener::OnDeath);
}

void UTestPawnListener::OnKillCam(ABNPlayerPawn* Player, ABaseBullet* Bullet, AAICharacter* Enemy)
{
	KillCams.push_back({Player, Bullet, Enemy});
}

void UTestPawnListener::OnDeath()
{
	++Deaths;
}
