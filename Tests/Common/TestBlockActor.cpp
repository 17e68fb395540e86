/*
 * A box actor whose root component blocks everything; extents are half sizes, so 100 makes a
 * 200-unit cube.
 */
#include "TestBlockActor.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(ATestBlockActor, "/Script/TestCommon", CLASS_None)
{
	Builder.Property("Box", &ATestBlockActor::Box);
}

ATestBlockActor::ATestBlockActor()
{
	Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
	Box->InitBoxExtent(FVector(100.f, 100.f, 100.f));
	Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
	SetRootComponent(Box);
}
