#include "TestMeshComponent.inl"
